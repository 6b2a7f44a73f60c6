#pragma once
// Hotspots, exits and the command panel: the link commands, the exits, and
// the pointer and mouse handling of the four clickable surfaces.
#include <string>

#include "engine/dispatch.h"
#include "screens/hotspot_table.h"

namespace kv {

class Game;

enum class HotSurface { Tela, TelCmd, Imp, Tela3 };

void ClearHotspots(Game& g);
int AddHotspot(Game& g, HotRange range, const std::string& picture, const std::string& target,
               int left, int top, int width, int height, int cursor, const std::string& pressed,
               const std::string& sound);

// A link's first argument names a picture file (rather than a text to draw).
bool IsPictureName(const std::string& name);

// The active hotspot of a surface's range whose rectangle holds (x, y),
// edges included and shifted by the hit offsets; the highest slot where
// rectangles overlap; -1 for none.
int HotspotAt(const Game& g, HotSurface s, int x, int y);

// Pointer move over a surface at (x, y) of that surface: finds the current
// hotspot and sets the surface's pointer.
void MouseMove(Game& g, HotSurface s, int x, int y);
void MousePress(Game& g, HotSurface s, int x, int y);
void MouseRelease(Game& g, HotSurface s, int x, int y);
// The wheel over the window at window point (x, y); true when handled.
bool MouseWheel(Game& g, int x, int y, int delta);

void RegisterHotspotCommands(Dispatch& d);

}  // namespace kv
