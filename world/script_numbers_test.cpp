// Numbers of any size from scripts and the definitions: every coordinate,
// size and font size is held to what a surface can hold before it is used,
// so nothing overflows or draws outside a picture (the sanitizer build runs
// these too), and no surface grows beyond its limit: the command fails with
// an error and the surface keeps its size.
#include <gtest/gtest.h>

#include <QImage>
#include <climits>
#include <cstdlib>

#include "engine/defaults.h"
#include "engine/errors.h"
#include "screens/limits.h"
#include "world/game.h"
#include "world/game_fixture.h"

namespace kv {
namespace {

constexpr QRgb kBlue = 0xFF0000FF;
const char kTooLarge[] = "grande demais";

class ScriptNumbers : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    g.s.defs.resize(107);
    g.s.regs = BuiltinRegs();
    // Each case starts from the same settings (SetUp runs again per case).
    g.s.text = TextState();
    g.hot = HotspotTable();
    g.hudOn = false;
    g.hudX = g.hudY = 0;
    SizeSurfaces(kBlue);
    // A 2 x 2 picture, one colour in each quarter.
    QImage q(2, 2, QImage::Format_RGB32);
    q.setPixel(0, 0, 0xFFFF0000);
    q.setPixel(1, 0, 0xFF00FF00);
    q.setPixel(0, 1, 0xFFFFFF00);
    q.setPixel(1, 1, 0xFF00FFFF);
    q.save(QString::fromStdString(Path("q.bmp")), "BMP");
    q.save(QString::fromStdString(Path("q.png")), "PNG");
    g.s.objs = {"chave"};
    g.s.objx = {"chave", "Chave", "uma chave", "jog", "q.png", "", "", ""};
  }

  // Runs the lines in a mode as one player action; the error it ended
  // with, or empty.
  std::string RunIn(const std::string& mode, std::initializer_list<std::string> lines) {
    g.s.mode = ModeSetting::Read(mode);
    g.reportedErrors.clear();
    RunLines(lines);
    return g.reportedErrors.empty() ? std::string() : g.reportedErrors[0];
  }
};

const std::string kMin = std::to_string(INT_MIN), kMax = std::to_string(INT_MAX);

// Lines that once overflowed or wrote outside a picture. They run through,
// or end with an error that says a surface would be too large.
TEST_F(ScriptNumbers, ExtremeNumbersNeitherOverflowNorDrawOutsideAPicture) {
  const struct {
    const char* mode;
    std::vector<std::string> lines;
    bool tooLarge;  // the run ends with the surface error
  } cases[] = {
      {"1", {"display= q.png,fnc," + kMin + ",0"}, false},
      {"1", {"display= q.png,fnc," + kMax + "," + kMax + "," + kMax + "," + kMax}, false},
      {"3", {"display= q.png,tel,0," + kMin}, false},
      {"3", {"postxt= " + kMax + "," + kMax, "display= q.png,tel"}, true},
      {"3", {"fntsize= " + kMax, "btxt= abc"}, true},
      {"3", {"fonte= Arial," + kMin, "btxt= abc def"}, false},
      {"1", {"fntsize= " + kMax, "display= texto,tel,0,0," + kMax}, false},
      {"1", {"display= texto,fnc," + kMin + "," + kMin + "," + kMin}, false},
      {"3", {"btxt= abc," + kMax + "," + kMax + "," + kMax + "," + kMax + ",,,," + kMax}, true},
      {"3", {"btxt= abc," + kMin + "," + kMin + "," + kMin + "," + kMin}, false},
      {"3", {"lnfeed= " + kMax}, true},
      {"3", {"lnfeed= " + kMin, "lnfeed= " + kMin, "msg= texto"}, false},
      {"1",
       {"deftela= on," + kMax + "," + kMax + "," + kMax + "," + kMax + ",Arial," + kMax},
       false},
      {"1", {"deffnc= on," + kMin + "," + kMin + "," + kMax}, true},
      {"1", {"defmsg= on," + kMin + "," + kMax + "," + kMin + "," + kMin}, false},
      {"1", {"defpainel= ," + kMax + "," + kMax + "," + kMax + ",Arial," + kMax}, false},
      {"2", {"defweb= " + kMax + "," + kMax}, false},
      {"3", {"altura= " + kMax}, true},
      {"1", {"telafntalt= " + kMax, "cleartela"}, false},
      {"1", {"cinza= tel,0," + kMin + "," + kMin + "," + kMin + "," + kMax + "," + kMax}, false},
      {"1", {"cinza= fnc,FF0000," + kMax + "," + kMax + "," + kMax + "," + kMin}, false},
      {"1", {"hud= q.bmp", "hud= " + kMin + "," + kMax, "hud= on"}, false},
      {"1", {"showobj= chave,shp,tel," + kMax + "," + kMax + "," + kMax + "," + kMax}, false},
      {"1",
       {"showobj= chave,tit,tel," + kMin + "," + kMin + "," + kMax + "," + kMax + "," + kMax +
        ",FF0000"},
       false},
      {"1",
       {"dispobj= jog,fnc," + kMax + "," + kMax + "," + kMax + "," + kMax + "," + kMin},
       false},
      {"1", {"dispobj= jog,tel," + kMin + "," + kMin + ",-7,3,0"}, false},
      {"1", {"linktel= q.png,x," + kMax + "," + kMax + "," + kMax + "," + kMax}, false},
      {"3", {"linktel= texto,x," + kMax + "," + kMax}, false},
      {"1", {"linkpainel= texto,x," + kMin + "," + kMin}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lines.back());
    SetUp();
    g.s.mode = ModeSetting::Read(c.mode);
    g.reportedErrors.clear();
    g.Act([&] {
      for (const std::string& l : c.lines) Line(l);
    });
    if (c.tooLarge) {
      ASSERT_EQ(g.reportedErrors.size(), 1u);
      EXPECT_NE(g.reportedErrors[0].find(kTooLarge), std::string::npos) << g.reportedErrors[0];
    } else {
      EXPECT_TRUE(g.reportedErrors.empty()) << g.reportedErrors[0];
    }
    for (const Canvas* pic : {&g.d.BufTela, &g.d.BufFunc, &g.d.Imp.pic, &g.d.TelMod3.pic}) {
      EXPECT_LE(pic->Width(), kMaxSurfaceSide);
      EXPECT_LE(pic->Height(), kMaxSurfaceSide);
    }
    EXPECT_LE(g.d.TelMod3.height, kMaxSurfaceSide);
    // Hotspots lie where the numbers put them, held to the coordinate range.
    for (const Hotspot& h : g.hot.entries) {
      EXPECT_LE(std::abs(static_cast<long long>(h.left)), kMaxCoordinate);
      EXPECT_LE(std::abs(static_cast<long long>(h.top)), kMaxCoordinate);
    }
  }
}

// What once took gigabytes: a canvas made as tall as a script asks, and a
// picture stretched to 65536 x 65536 (which ran for minutes). The canvas
// keeps its size; the stretch draws just the part that lands on the panel.
TEST_F(ScriptNumbers, NoSurfaceGrowsBeyondItsLimit) {
  const struct {
    std::vector<std::string> lines;
  } refused[] = {
      {{"display= q.png,tel,0,1000000"}},
      {{"btxt= abc,1000000,1000000,1000000,1000000"}},
      {{"altura= 32769"}},
      {{"lnfeed= 40000"}},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.lines.back());
    SetUp();
    g.s.mode = ScreenMode::Canvas;
    g.reportedErrors.clear();
    g.Act([&] {
      for (const std::string& l : c.lines) Line(l);
    });
    ASSERT_EQ(g.reportedErrors.size(), 1u);
    EXPECT_NE(g.reportedErrors[0].find(kTooLarge), std::string::npos) << g.reportedErrors[0];
    EXPECT_EQ(g.d.TelMod3.height, 390);
    EXPECT_EQ(g.d.TelMod3.pic.Height(), 390);
  }

  // Up to the limit a canvas grows as before.
  SetUp();
  EXPECT_EQ(RunIn("3", {"altura= 32768"}), "");
  EXPECT_EQ(g.d.TelMod3.pic.Height(), 32768);

  SetUp();
  EXPECT_EQ(RunIn("1", {"display= q.bmp,fnc,-32000,-32000,65536,65536"}), "");
  // The panel (180 x 300) lies inside the top left quarter of the stretched
  // picture, whose middle is at 768, 768.
  EXPECT_EQ(g.d.BufFunc.Pixel(0, 0), 0xFFFF0000u);
  EXPECT_EQ(g.d.BufFunc.Pixel(179, 299), 0xFFFF0000u);
  EXPECT_EQ(RunIn("1", {"display= q.bmp,fnc,-65000,-65000,65536,65536"}), "");
  EXPECT_EQ(g.d.BufFunc.Pixel(0, 0), 0xFF00FFFFu);
}

// Numbers of the definitions are numbers of the layout: the game load and
// every run's layout hold them too, and a surface the definitions make too
// large is refused with the same error.
TEST_F(ScriptNumbers, ExtremeNumbersOfTheDefinitions) {
  g.s.defs[def::Mode3Width] = kMax;
  EXPECT_NE(RunIn("1", {"modo= 3"}).find(kTooLarge), std::string::npos);
  g.s.defs[def::Mode3Width] = "670";
  for (int line : {def::MsgLeft, def::MsgTop, def::MsgWidth, def::InputTop, def::InputHeight,
                   def::PanelLeft, def::ScreenWidth, def::FontSize}) {
    SCOPED_TRACE(line);
    g.s.defs[line] = kMin;
    EXPECT_EQ(RunIn("1", {"modo= 2", "modo= 1"}), "");
    Script("t", {"'texto'", "btxt= abc"});
    RunScript("t");
    EXPECT_TRUE(g.reportedErrors.empty()) << g.reportedErrors[0];
    g.s.defs = BuiltinDefs();
    g.s.defs.resize(107);
  }
}

}  // namespace
}  // namespace kv
