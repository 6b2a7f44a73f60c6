// The surface keywords of scripts: what each names in each screen mode.
#include <gtest/gtest.h>

#include "screens/display.h"
#include "screens/surfaces.h"

namespace kv {
namespace {

using Kind = DrawTarget::Kind;

TEST(DrawTargets, EachKeywordInEachMode) {
  Display d;
  const QPoint text(40, 120);  // the text position on the canvas
  struct Case {
    const char* keyword;
    ScreenMode mode;
    Kind kind;
    Surface surface;
    const Control* control;
    const Canvas* canvas;
    QPoint origin;
  };
  const Case cases[] = {
      // "tel" is the screen of the mode.
      {"tel", ScreenMode::Picture, Kind::Picture, Surface::Tel, &d.Tela, &d.BufTela, {}},
      {"tel", ScreenMode::Canvas, Kind::Picture, Surface::Md3, &d.TelMod3, &d.TelMod3.pic, text},
      {"tel", ScreenMode::WebPage, Kind::Page, Surface::Tel, nullptr, nullptr, {}},
      {"tel", ScreenMode::FullText, Kind::NoScreen, Surface::Tel, nullptr, nullptr, {}},
      {"tel", ScreenMode::NoPage, Kind::NoScreen, Surface::Tel, nullptr, nullptr, {}},
      // "fnc" and "pan" are the same in every mode, the web page's too.
      {"fnc", ScreenMode::WebPage, Kind::Picture, Surface::Fnc, &d.TelCmd, &d.BufFunc, {}},
      {"fnc", ScreenMode::Canvas, Kind::Picture, Surface::Fnc, &d.TelCmd, &d.BufFunc, {}},
      {"pan", ScreenMode::FullText, Kind::Picture, Surface::Pan, &d.Imp, &d.Imp.pic, {}},
      {"pan", ScreenMode::Canvas, Kind::Picture, Surface::Pan, &d.Imp, &d.Imp.pic, {}},
      // The canvas's hotspot range is nothing to draw on; keywords have case.
      {"md3", ScreenMode::Canvas, Kind::None, Surface::Tel, nullptr, nullptr, {}},
      {"TEL", ScreenMode::Picture, Kind::None, Surface::Tel, nullptr, nullptr, {}},
      {" tel", ScreenMode::Picture, Kind::None, Surface::Tel, nullptr, nullptr, {}},
      {"", ScreenMode::Picture, Kind::None, Surface::Tel, nullptr, nullptr, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.keyword) + " in mode " + ModeSetting(c.mode).Text());
    const DrawTarget t = ResolveDrawTarget(d, c.keyword, c.mode, text);
    EXPECT_EQ(t.kind, c.kind);
    EXPECT_EQ(static_cast<bool>(t), c.kind == Kind::Picture || c.kind == Kind::Page);
    EXPECT_EQ(t.IsPage(), c.kind == Kind::Page);
    if (c.kind != Kind::Picture) continue;
    EXPECT_EQ(t.surface, c.surface);
    EXPECT_EQ(t.control, c.control);
    EXPECT_EQ(t.canvas, c.canvas);
    EXPECT_EQ(t.origin, c.origin);
  }
}

}  // namespace
}  // namespace kv
