#pragma once
// The table of clickable areas shared by every surface: 100 entries in four
// ranges (picture screen, command panel, window background, canvas), each
// range with its own counter that wraps to the range's first slot.
#include <QImage>
#include <array>
#include <string>

#include "screens/surfaces.h"

namespace kv {

struct Hotspot {
  bool active = false;
  int left = 0, top = 0, width = 0, height = 0;
  int cursor = 0;       // pointer kind
  std::string picture;  // normal picture file name, or the text drawn
  std::string target;   // script name, "http://" address or "picFmap"
  std::string pressed;  // picture shown while the button is held
  std::string sound;    // played when the press begins
};

struct HotspotTable {
  std::array<Hotspot, 100> entries;
  std::array<int, kSurfaces> counter = {0, 20, 40, 60};
  int current = -1;              // the current hotspot, -1 for none
  int offsetX = 0, offsetY = 0;  // hit offsets
  QImage underPressed;           // what a pressed picture covers until the release

  // The slot the surface's next hotspot takes.
  int Next(Surface s) const { return counter[static_cast<int>(s)]; }
  // Moves the surface's counter on, back to the range's first slot after
  // its last.
  void Advance(Surface s) {
    int& next = counter[static_cast<int>(s)];
    next = next + 1 > EntryOf(s).lastSlot ? EntryOf(s).firstSlot : next + 1;
  }
  // Fills the surface's next slot, switches it on, advances the counter and
  // returns the slot number.
  int Add(Surface s, const Hotspot& h) {
    int slot = Next(s);
    entries[slot] = h;
    entries[slot].active = true;
    Advance(s);
    return slot;
  }
  // Switches off the picture screen, panel and canvas entries and resets all
  // four counters; window-background entries keep their state.
  void Clear() {
    for (int i = 0; i < 100; ++i)
      if (i < 40 || i >= 60) entries[i].active = false;
    for (const SurfaceEntry& e : kSurfaceTable) counter[static_cast<int>(e.surface)] = e.firstSlot;
  }
  void SwitchOff(int first, int last) {
    for (int i = first; i <= last; ++i) entries[i].active = false;
  }
};

}  // namespace kv
