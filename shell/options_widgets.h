#pragma once
// The options page's part of the real window: its toggles and buttons
// reach the game's handlers through the pointer.

namespace kv {

class Game;
class MainWindow;

void WireOptionsPage(MainWindow& window, Game& game);

}  // namespace kv
