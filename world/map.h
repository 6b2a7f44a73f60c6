#pragma once
// The map: its page, its views on the surfaces and its saved picture.
#include <string>

namespace kv {

class Game;

// Shows the map page, or the game again: the target "picFmap" of a hotspot.
void ToggleMapPage(Game& g);
// "reset mapa": deletes the saved map file of the game folder.
void ResetMap(Game& g, const std::string& file);

}  // namespace kv
