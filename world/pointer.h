#pragma once
// The pointer over the clickable surfaces: moves that find the current
// hotspot and set the pointer shape, presses and releases that show pressed
// pictures, play sounds and run targets, and the wheel over the canvas.
#include "screens/surfaces.h"

namespace kv {

class Game;

// The active hotspot of a surface's range whose rectangle holds (x, y),
// edges included and shifted by the hit offsets; the highest slot where
// rectangles overlap; -1 for none.
int HotspotAt(const Game& g, Surface s, int x, int y);

// Pointer move over a surface at (x, y) of that surface: finds the current
// hotspot and sets the surface's pointer.
void MouseMove(Game& g, Surface s, int x, int y);
void MousePress(Game& g, Surface s, int x, int y);
void MouseRelease(Game& g, Surface s, int x, int y);
// The wheel over the window at window point (x, y); true when handled.
bool MouseWheel(Game& g, int x, int y, int delta);

}  // namespace kv
