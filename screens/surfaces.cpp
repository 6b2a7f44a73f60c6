#include "screens/surfaces.h"

#include "screens/display.h"

namespace kv {

const SurfaceEntry kSurfaceTable[kSurfaces] = {
    {Surface::Tel, "tel", 0, 19},
    {Surface::Fnc, "fnc", 20, 39},
    {Surface::Pan, "pan", 40, 59},
    {Surface::Md3, "md3", 60, 99},
};

bool SurfaceOfKeyword(std::string_view keyword, Surface& out) {
  for (const SurfaceEntry& e : kSurfaceTable)
    if (keyword == e.keyword) {
      out = e.surface;
      return true;
    }
  return false;
}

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

}  // namespace kv
