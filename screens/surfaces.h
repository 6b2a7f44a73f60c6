#pragma once
// The four surfaces that scripts name by a keyword and on which hotspots
// live: "tel" the picture screen, "fnc" the command panel, "pan" the window
// background, "md3" the mode-3 canvas. One table gives each its control (the
// one clicked and shown), the picture drawn into (an off-screen buffer for
// the picture screen and the panel) and its range of hotspot slots.
#include <string_view>

namespace kv {

struct Control;
struct Display;
class Canvas;

enum class Surface { Tel = 0, Fnc = 1, Pan = 2, Md3 = 3 };
constexpr int kSurfaces = 4;

struct SurfaceEntry {
  Surface surface;
  const char* keyword;
  int firstSlot, lastSlot;  // its range of the hotspot table
};
extern const SurfaceEntry kSurfaceTable[kSurfaces];

inline const SurfaceEntry& EntryOf(Surface s) { return kSurfaceTable[static_cast<int>(s)]; }
// The surface of a keyword; false for any other text.
bool SurfaceOfKeyword(std::string_view keyword, Surface& out);
// The control that is clicked and shown: Tela, TelCmd, Imp, Tela3.
Control& ControlOf(Display& d, Surface s);
const Control& ControlOf(const Display& d, Surface s);
// The picture drawn into: BufTela, BufFunc, Imp's picture, TelMod3's picture.
Canvas& BufferOf(Display& d, Surface s);

}  // namespace kv
