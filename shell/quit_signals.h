#pragma once

namespace kv {

// Ctrl+C in the terminal, a hang-up or a termination request end the
// message loop like closing the window, so the game is saved on the way out.
void QuitOnTerminationSignals();

}  // namespace kv
