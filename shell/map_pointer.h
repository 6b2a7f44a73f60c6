#pragma once
// The map page's part of the real window: dragging the map picture and
// clicking the player's marker.

namespace kv {

class Game;
class MainWindow;

// Hooks the map's handlers to the widgets of MapJog and Voce.
void WireMapPointer(MainWindow& window, Game& game);

}  // namespace kv
