#pragma once
// The surfaces' pictures at the sizes the game load gives them with the
// built-in definitions (the canvas at the size of its design), for tests,
// benchmarks and fuzzers that draw without loading a game.
#include <QSize>

#include "screens/display.h"

namespace kv::testing {

constexpr QSize kScreenSize(670, 280);      // Tela's picture and BufTela
constexpr QSize kPanelSize(180, 300);       // TelCmd's picture and BufFunc
constexpr QSize kBackgroundSize(900, 420);  // Imp's picture
constexpr QSize kCanvasSize(650, 390);      // TelMod3, frame and picture

// The canvas, frame and picture, at its size; the picture filled with
// `fill`, which becomes its brush as well.
inline void SizeCanvas(Display& d, QRgb fill = kWhite) {
  d.TelMod3.width = kCanvasSize.width();
  d.TelMod3.height = kCanvasSize.height();
  Canvas& c = d.TelMod3.pic;
  c.SetSize(kCanvasSize.width(), kCanvasSize.height());
  c.brush = fill;
  c.FillAll();
}

// Every surface's picture so: the picture screen and its buffer, the
// command panel's picture and its buffer, the window background and the
// canvas.
inline void SizeSurfaces(Display& d, QRgb fill = kWhite) {
  const struct {
    Canvas& pic;
    QSize size;
  } surfaces[] = {{d.Tela.pic, kScreenSize},
                  {d.BufTela, kScreenSize},
                  {d.TelCmd.pic, kPanelSize},
                  {d.BufFunc, kPanelSize},
                  {d.Imp.pic, kBackgroundSize}};
  for (const auto& s : surfaces) {
    s.pic.SetSize(s.size.width(), s.size.height());
    s.pic.brush = fill;
    s.pic.FillAll();
  }
  SizeCanvas(d, fill);
}

}  // namespace kv::testing
