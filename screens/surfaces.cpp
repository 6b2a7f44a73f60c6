/*
 * Ties the four surface keywords to their table entries, controls and drawn pictures, and turns a
 * script's keyword into a DrawTarget for the current screen mode. ResolveDrawTarget looks the
 * keyword up with SurfaceOfKeyword, then builds the target with TargetOfSurface from ControlOf and
 * BufferOf.
 */
#include "screens/surfaces.h"

#include "screens/display.h"

namespace kv {

// Rows are in enum order, because EntryOf indexes this array by the Surface value.
const SurfaceEntry kSurfaceTable[kSurfaces] = {
    {Surface::Tel, "tel", 0, 19},
    {Surface::Fnc, "fnc", 20, 39},
    {Surface::Pan, "pan", 40, 59},
    {Surface::Md3, "md3", 60, 99},
};

// The comparison is exact, so case and spaces count: "TEL" or " tel" match nothing, and out is
// then left unchanged.
bool SurfaceOfKeyword(std::string_view keyword, Surface& out) {
  for (const SurfaceEntry& e : kSurfaceTable)
    if (keyword == e.keyword) {
      out = e.surface;
      return true;
    }
  return false;
}

// Md3, and any value outside the four cases, reaches the line after the switch.
Control& ControlOf(Display& d, Surface s) {
  switch (s) {
    case Surface::Tel:
      return d.Tela;
    case Surface::Fnc:
      return d.TelCmd;
    case Surface::Pan:
      return d.Imp;
    case Surface::Md3:
      break;
  }
  return d.Tela3;
}

const Control& ControlOf(const Display& d, Surface s) {
  return ControlOf(const_cast<Display&>(d), s);
}

Canvas& BufferOf(Display& d, Surface s) {
  switch (s) {
    case Surface::Tel:
      return d.BufTela;
    case Surface::Fnc:
      return d.BufFunc;
    case Surface::Pan:
      return d.Imp.pic;
    case Surface::Md3:
      break;
  }
  return d.TelMod3.pic;
}

DrawTarget TargetOfSurface(Display& d, Surface s) {
  DrawTarget t;
  t.kind = DrawTarget::Kind::Picture;
  t.surface = s;
  // The canvas is drawn on its off-screen picture, not on the control that
  // shows it.
  t.control = s == Surface::Md3 ? &d.TelMod3 : &ControlOf(d, s);
  t.canvas = &BufferOf(d, s);
  return t;
}

DrawTarget ResolveDrawTarget(Display& d, std::string_view keyword, ScreenMode mode,
                             QPoint textPosition) {
  Surface s;
  // "md3" is a known keyword but yields the default target, whose kind is None.
  if (!SurfaceOfKeyword(keyword, s) || s == Surface::Md3) return {};
  // "fnc" and "pan" resolve the same in every mode.
  if (s != Surface::Tel) return TargetOfSurface(d, s);
  DrawTarget t;
  switch (mode) {
    case ScreenMode::Picture:
      return TargetOfSurface(d, Surface::Tel);
    case ScreenMode::Canvas:
      // In canvas mode "tel" becomes the Md3 surface, so its hotspots use the canvas's slot range
      // and drawing goes to TelMod3's picture.
      t = TargetOfSurface(d, Surface::Md3);
      t.origin = textPosition;
      return t;
    case ScreenMode::WebPage:
      // A page target has no control or canvas; callers tell it apart with IsPage.
      t.kind = DrawTarget::Kind::Page;
      return t;
    case ScreenMode::FullText:
    case ScreenMode::NoPage:
      break;
  }
  // Its surface stays Tel, with no control or canvas.
  t.kind = DrawTarget::Kind::NoScreen;
  return t;
}

}  // namespace kv
