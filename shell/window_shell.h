#pragma once
// The window shell's part of the real window: dragging by the background
// and the opening picture, the exit button and the opening screen's links.

namespace kv {

class Game;
class MainWindow;

// Hooks the shell's handlers to the window's widgets.
void WireWindowShell(MainWindow& window, Game& game);

}  // namespace kv
