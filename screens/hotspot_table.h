#pragma once
// The table of clickable areas shared by every surface: 100 entries in four
// ranges (picture screen, command panel, window background, canvas), each
// range with its own counter that wraps to the range's first slot.
#include <QImage>
#include <array>
#include <string>

namespace kv {

enum HotRange { kRangeTel = 0, kRangeFnc = 1, kRangePan = 2, kRangeMd3 = 3 };

struct Hotspot {
  bool active = false;
  int left = 0, top = 0, width = 0, height = 0;
  int cursor = 0;           // pointer kind
  std::string picture;      // normal picture file name, or the text drawn
  std::string target;       // script name, "http://" address or "picFmap"
  std::string pressed;      // picture shown while the button is held
  std::string sound;        // played when the press begins
};

struct HotspotTable {
  static constexpr int kFirst[4] = {0, 20, 40, 60};
  static constexpr int kLast[4] = {19, 39, 59, 99};

  std::array<Hotspot, 100> entries;
  std::array<int, 4> counter = {0, 20, 40, 60};
  int current = -1;             // the current hotspot, -1 for none
  int offsetX = 0, offsetY = 0; // hit offsets
  QImage underPressed;          // what a pressed picture covers until the release

  // Fills the range's next slot, switches it on, advances the counter and
  // returns the slot number.
  int Add(HotRange range, const Hotspot& h) {
    int slot = counter[range];
    entries[slot] = h;
    entries[slot].active = true;
    counter[range] = slot + 1 > kLast[range] ? kFirst[range] : slot + 1;
    return slot;
  }
  // Switches off the picture screen, panel and canvas entries and resets all
  // four counters; window-background entries keep their state.
  void Clear() {
    for (int i = 0; i < 100; ++i)
      if (i < 40 || i >= 60) entries[i].active = false;
    counter = {0, 20, 40, 60};
  }
  void SwitchOff(int first, int last) {
    for (int i = first; i <= last; ++i) entries[i].active = false;
  }
};

}  // namespace kv
