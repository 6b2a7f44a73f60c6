#pragma once
// The four surfaces that scripts name by a keyword and on which hotspots
// live: "tel" the picture screen, "fnc" the command panel, "pan" the window
// background, "md3" the mode-3 canvas. One table gives each its control (the
// one clicked and shown), the picture drawn into (an off-screen buffer for
// the picture screen and the panel) and its range of hotspot slots; and
// one resolver gives every command that takes a surface keyword what the
// keyword stands for in the current screen mode.
#include <QPoint>
#include <string_view>

#include "engine/screen_mode.h"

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

// What a surface keyword of a script stands for: a surface to draw on, the
// web page, or nothing.
struct DrawTarget {
  enum class Kind {
    None,      // the keyword names no surface
    Picture,   // a surface to draw on
    Page,      // the web page: a line of it instead of a picture
    NoScreen,  // "tel" in a mode whose screen is neither a picture nor the page
  };
  Kind kind = Kind::None;
  Surface surface = Surface::Tel;  // its control, its range of hotspots
  Control* control = nullptr;      // Tela, TelCmd, Imp, or the canvas TelMod3
  Canvas* canvas = nullptr;        // drawn into: BufTela, BufFunc, Imp's or TelMod3's picture
  QPoint origin;                   // where a script's x and y count from

  bool IsPage() const { return kind == Kind::Page; }
  // A surface to draw on, or the page.
  explicit operator bool() const { return kind == Kind::Picture || kind == Kind::Page; }
};

// A surface as a target, whatever the mode: its control, and the picture
// drawn into (the buffer behind the picture screen and the panel).
DrawTarget TargetOfSurface(Display& d, Surface s);
// The target a keyword names in a screen mode. "fnc" is the command panel
// and "pan" the window background in every mode. "tel" is the screen of the
// mode: the picture screen in mode "1", the canvas in mode "3" with the
// script's coordinates counted from the text position, the web page in
// mode "2", and no screen in the others. Any other keyword names no target,
// also "md3", which names the canvas's hotspots but nothing to draw on.
DrawTarget ResolveDrawTarget(Display& d, std::string_view keyword, ScreenMode mode,
                             QPoint textPosition = {});

}  // namespace kv
