#pragma once
// The window's part of the sound: its first activation starts the opening
// music.

namespace kv {

class Game;
class MainWindow;

void WireWindowSound(MainWindow& window, Game& game);

}  // namespace kv
