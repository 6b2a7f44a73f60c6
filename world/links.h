#pragma once
// Hotspots, exits and the command panel's links: the link commands and the
// exits of the eight directions.
#include <string>

#include "engine/dispatch.h"
#include "screens/hotspot_table.h"

namespace kv {

class Game;

void ClearHotspots(Game& g);
int AddHotspot(Game& g, Surface surface, const std::string& picture, const std::string& target,
               int left, int top, int width, int height, int cursor, const std::string& pressed,
               const std::string& sound);

void RegisterLinkCommands(Dispatch& d);

}  // namespace kv
