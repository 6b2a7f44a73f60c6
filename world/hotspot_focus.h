#pragma once
// The keyboard over the hotspots. From the command line (or, where it is
// hidden, from wherever the keyboard is but the web page, which keeps its own
// Tab), Tab and Shift+Tab move a focus through every hotspot that a click
// can reach on a surface shown, in one reading order over the whole window:
// by the hotspot's top edge, then by its left edge. Past the last one the
// keyboard goes back to where it came from. Enter or Space on the focused
// hotspot does what a click on it does; any other key goes back to the
// command line and is its key. The window draws the focus frame and shows
// the hotspots to screen readers as children of their surface.
//
// The window's own buttons (the opening screen's, the exit button, the
// marker of the map page, the options page's) answer Enter and Space when
// the keyboard is on them, here too, so the headless player presses them as
// the window does.
#include <QPoint>
#include <QRect>
#include <string>
#include <vector>

#include "screens/surfaces.h"

namespace kv {

class Game;

struct HotspotFocus {
  int slot = -1;         // the hotspot with the focus; -1 for none
  std::string returnTo;  // where the keyboard goes back to, past the last one
};

// A hotspot the keyboard reaches: its slot and surface, its rectangle on
// the surface (hit offsets applied) and a point of the surface where a
// click hits it (where rectangles overlap, the highest slot takes the
// click: a hotspot covered whole is not reached).
struct FocusStop {
  int slot;
  Surface surface;
  QRect rect;
  QPoint hit;
};

Surface SurfaceOfSlot(int slot);
// The hotspots the keyboard reaches, in reading order.
std::vector<FocusStop> FocusOrder(const Game& g);
// What a hotspot is called: the link's or the button's text; for a picture,
// the map view "Mapa", an object its name, else the first phrase of the
// command table that runs its target, else the target's name.
std::string HotspotName(Game& g, int slot);

// A key pressed where the keyboard is, by its program-key name ("Tab",
// "Shift+Tab", "Enter", "Space", "A" ...; "" for a key without a name).
// True when it was taken here (its action runs as a player's action);
// false when it belongs to the control with the keyboard. A key other than
// these while a hotspot has the focus takes the keyboard back to the
// command line first.
bool PressFocusKey(Game& g, const std::string& key);

// The focus moves to a hotspot (a screen reader's request; Tab's step):
// its name is said when speech is on.
void FocusHotspot(Game& g, int slot);
// The focus leaves the hotspots: to the command line when it is shown,
// else to where the keyboard was before.
void LeaveHotspotFocus(Game& g);
// A click on a hotspot, as the pointer gives it.
void ClickHotspot(Game& g, int slot);

}  // namespace kv
