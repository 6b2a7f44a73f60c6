// The rain: "chuva=" and its settings, the frames the timer draws (the
// drops wrapping around, the mask, the overlay), and what stops it.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <vector>

#include "world/game_fixture.h"
#include "world/rain.h"

namespace kv {
namespace {

constexpr QRgb kBack = 0xFF0000FF, kDrop = 0xFFC0E0FF, kBrown = 0xFF804020, kRed = 0xFFFF0000;

// A timer service whose one timer fires when the test says.
class ManualTimers : public Timers {
 public:
  int Start(int intervalMs, std::function<void()> fire) override {
    intervals.push_back(intervalMs);
    fire_ = std::move(fire);
    running = ++last_;
    return running;
  }
  void Stop(int timer) override {
    if (timer != running) return;
    running = 0;
    fire_ = nullptr;
  }
  // Fires the running timer n times.
  void Fire(int n = 1) {
    for (int i = 0; i < n && fire_; ++i) fire_();
  }
  std::vector<int> intervals;
  int running = 0;

 private:
  std::function<void()> fire_;
  int last_ = 0;
};

class RainTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    g.s.gameName = "teste";
    UseTraceCommand();
    Services sv;
    sv.view = &rec;
    sv.desktop = &rec;
    sv.audio = &rec;
    sv.timers = &timers;
    g.Use(sv);
    SizeSurfaces(kBack);
    g.s.mode = ScreenMode::Picture;
  }
  // A bitmap of the game folder: `fill`, with `draw` over it.
  void Bitmap(const std::string& name, int w, int h, QRgb fill,
              const std::function<void(QImage&)>& draw = nullptr) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(fill);
    if (draw) draw(img);
    ASSERT_TRUE(img.save(QString::fromStdString(Path(name)), "BMP"));
  }
  // The picture screen's size with one drop at x, y on magenta.
  void OneDrop(const std::string& name, int x, int y) {
    Bitmap(name, 670, 280, kMagenta, [x, y](QImage& img) { img.setPixel(x, y, kDrop); });
  }
  QRgb Screen(int x, int y) const { return g.d.Tela.pic.Pixel(x, y); }
  // The row of column x where the drop is, -1 for none.
  int DropRow(int x) const {
    for (int y = 0; y < 280; ++y)
      if (Screen(x, y) == kDrop) return y;
    return -1;
  }

  ManualTimers timers;
  const Lines& errors = rec.errors;
};

TEST_F(RainTest, OnlyThePictureScreenModeKnowsTheRain) {
  OneDrop("gotas.bmp", 10, 5);
  g.s.mode = ScreenMode::WebPage;
  RunLines({"chuva= gotas.bmp", "chuva= wgotas,5", "chuva= on"});
  EXPECT_TRUE(g.rain.layer.empty());
  EXPECT_EQ(g.rain.step, 20);
  EXPECT_FALSE(g.rain.on);
  g.s.mode = ScreenMode::Picture;
  // No layer named yet: "on" does nothing.
  RunLines({"chuva= on"});
  EXPECT_FALSE(g.rain.on);
  EXPECT_TRUE(timers.intervals.empty());
  RunLines({"chuva= gotas.bmp", "chuva= on"});
  EXPECT_TRUE(g.rain.on);
  EXPECT_EQ(timers.intervals, std::vector<int>{40});
  EXPECT_TRUE(errors.empty());
}

TEST_F(RainTest, StepAndIntervalFallBackWhenTheyAreNoNumbers) {
  struct Case {
    const char* line;
    int step, interval;
  };
  const Case cases[] = {
      {"chuva= wgotas,5", 5, 40},   {"chuva= wgotas,x", 20, 40}, {"chuva= wgotas", 20, 40},
      {"chuva= time,100", 20, 100}, {"chuva= time", 20, 40},     {"chuva= time,2.5", 20, 40},
      {"chuva= wgotas,-3", -3, 40},
  };
  for (const Case& c : cases) {
    g.rain = RainState();
    Line(c.line);
    EXPECT_EQ(g.rain.step, c.step) << c.line;
    EXPECT_EQ(g.rain.interval, c.interval) << c.line;
  }
  // While it rains a new interval takes effect at once; one that is not
  // positive holds the frames.
  OneDrop("gotas.bmp", 10, 5);
  RunLines({"chuva= gotas.bmp", "chuva= on", "chuva= time,100"});
  EXPECT_EQ(timers.intervals, (std::vector<int>{40, 100}));
  EXPECT_NE(timers.running, 0);
  Line("chuva= time,0");
  EXPECT_EQ(timers.running, 0);
  EXPECT_FALSE(RainFalling(g));
  EXPECT_TRUE(g.rain.on);
}

TEST_F(RainTest, DropsFallByTheStepAndComeBackAtTheTop) {
  OneDrop("gotas.bmp", 10, 5);
  RunLines({"chuva= gotas.bmp", "chuva= on"});
  // "on" draws no frame: the first one shows the layer where it starts.
  EXPECT_EQ(DropRow(10), -1);
  timers.Fire();
  EXPECT_EQ(DropRow(10), 5);
  EXPECT_EQ(Screen(11, 5), kBack);
  timers.Fire();
  EXPECT_EQ(DropRow(10), 25);
  // 280 / 20: the drop is back every 14 frames.
  timers.Fire(12);
  EXPECT_EQ(DropRow(10), 265);
  timers.Fire();
  EXPECT_EQ(DropRow(10), 5);
  // The buffer of the picture screen is not touched by the rain.
  EXPECT_EQ(g.d.BufTela.Pixel(10, 5), kBack);
}

TEST_F(RainTest, AnyStepWrapsAroundTheScreen) {
  OneDrop("gotas.bmp", 10, 5);
  struct Case {
    const char* step;
    int secondRow;
  };
  const Case cases[] = {
      {"0", 5},
      {"-20", 265},
      {"300", 25},
      {"280", 5},
      {"2147483647", static_cast<int>((5 + 2147483647LL) % 280)},
      {"-2147483648", static_cast<int>(((5 - 2147483648LL) % 280 + 280) % 280)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    RunLines({"chuva= gotas.bmp", std::string("chuva= wgotas,") + c.step, "chuva= on"});
    timers.Fire();
    EXPECT_EQ(DropRow(10), 5);
    timers.Fire();
    EXPECT_EQ(DropRow(10), c.secondRow);
  }
}

TEST_F(RainTest, TheMaskShowsRainInMagentaBackgroundInWhiteAndItsOwnColoursInFront) {
  // Every pixel of the layer is a drop.
  Bitmap("gotas.bmp", 670, 280, kDrop);
  // A window: magenta panes in a brown frame, on a white wall.
  Bitmap("janela.bmp", 670, 280, kWhite, [](QImage& img) {
    for (int y = 50; y < 140; ++y)
      for (int x = 420; x < 540; ++x)
        img.setPixel(x, y, x < 426 || x >= 534 || y < 56 || y >= 134 ? kBrown : kMagenta);
  });
  RunLines({"chuva= gotas.bmp", "chuva= mask,janela.bmp", "chuva= on"});
  for (int frame = 1; frame <= 3; ++frame) {
    timers.Fire();
    EXPECT_EQ(Screen(480, 90), kDrop) << frame;   // a pane
    EXPECT_EQ(Screen(422, 90), kBrown) << frame;  // the frame
    EXPECT_EQ(Screen(100, 200), kBack) << frame;  // the wall
  }
  // "mask,off" and "off" remove the mask; the next "on" rains everywhere.
  for (const char* off : {"chuva= mask,off", "chuva= mask", "chuva= off"}) {
    SCOPED_TRACE(off);
    RunLines({"chuva= mask,janela.bmp", off, "chuva= on"});
    EXPECT_TRUE(g.rain.mask.empty());
    timers.Fire();
    EXPECT_EQ(Screen(100, 200), kDrop);
    EXPECT_EQ(Screen(422, 90), kDrop);
  }
}

TEST_F(RainTest, TheOverlayStaysOnTopInEveryFrame) {
  Bitmap("gotas.bmp", 670, 280, kDrop);
  QImage hud(20, 20, QImage::Format_RGB32);
  hud.fill(kRed);
  hud.setPixel(0, 0, kMagenta);
  g.d.Hud.pic.image = hud;
  g.hudOn = true;
  g.hudX = 100;
  g.hudY = 50;
  RunLines({"chuva= gotas.bmp", "chuva= on"});
  for (int frame = 1; frame <= 3; ++frame) {
    timers.Fire();
    EXPECT_EQ(Screen(105, 55), kRed) << frame;
    EXPECT_EQ(Screen(100, 50), kDrop) << frame;
  }
  // Far off the screen, the overlay is simply not seen.
  g.hudX = INT_MIN;
  g.hudY = INT_MAX;
  timers.Fire();
  EXPECT_EQ(Screen(105, 55), kDrop);
}

TEST_F(RainTest, ARunStopsTheRainAndShowsItsOwnScreen) {
  Bitmap("gotas.bmp", 670, 280, kDrop);
  Bitmap("janela.bmp", 670, 280, kWhite);
  RunLines({"chuva= gotas.bmp", "chuva= mask,janela.bmp", "chuva= on"});
  timers.Fire();
  ASSERT_NE(timers.running, 0);
  Run({"trace= comando"});
  EXPECT_EQ(gTrace, Lines{"comando"});
  EXPECT_EQ(timers.running, 0);
  EXPECT_FALSE(g.rain.on);
  EXPECT_TRUE(g.rain.mask.empty());
  EXPECT_EQ(g.rain.layer, "gotas.bmp");
  EXPECT_EQ(Screen(100, 200), kBack);
  // A run that starts the rain again keeps it after its end.
  Run({"chuva= on"});
  EXPECT_NE(timers.running, 0);
  timers.Fire();
  EXPECT_EQ(Screen(100, 200), kDrop);
}

TEST_F(RainTest, AFileThatIsNoBitmapEndsTheRunWithoutStartingTheRain) {
  Bitmap("gotas.bmp", 670, 280, kDrop);
  ASSERT_TRUE(
      QImage(4, 4, QImage::Format_RGB32).save(QString::fromStdString(Path("png.bmp")), "PNG"));
  struct Case {
    const char* layer;
    const char* mask;
  };
  const Case cases[] = {
      {"nada.bmp", ""}, {"png.bmp", ""}, {"gotas.bmp", "nada.bmp"}, {"gotas.bmp", "png.bmp"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.layer) + " " + c.mask);
    gTrace.clear();
    Run({std::string("chuva= ") + c.layer, std::string("chuva= mask,") + c.mask, "chuva= on",
         "trace= depois"});
    EXPECT_TRUE(gTrace.empty());
    EXPECT_FALSE(g.rain.on);
    EXPECT_EQ(timers.running, 0);
  }
  EXPECT_EQ(errors.size(), 4u);
}

TEST_F(RainTest, ALayerSmallerThanTheScreenLeavesTheRestDry) {
  Bitmap("gotas.bmp", 100, 50, kMagenta, [](QImage& img) { img.setPixel(10, 45, kDrop); });
  RunLines({"chuva= gotas.bmp", "chuva= wgotas,10", "chuva= on"});
  timers.Fire();
  EXPECT_EQ(DropRow(10), 45);
  // Within its own 50 rows the drop comes back; below them there is none.
  timers.Fire();
  EXPECT_EQ(DropRow(10), 5);
  for (int i = 0; i < 10; ++i) {
    timers.Fire();
    EXPECT_LT(DropRow(10), 50);
  }
}

TEST_F(RainTest, FramesAreComposedIntoTheSameTwoPictures) {
  Bitmap("gotas.bmp", 670, 280, kDrop);
  RunLines({"chuva= gotas.bmp", "chuva= on"});
  std::vector<const uchar*> shown;
  for (int frame = 0; frame < 4; ++frame) {
    timers.Fire();
    shown.push_back(g.d.Tela.pic.image.constBits());
  }
  EXPECT_NE(shown[0], shown[1]);
  EXPECT_EQ(shown[0], shown[2]);
  EXPECT_EQ(shown[1], shown[3]);
}

TEST_F(RainTest, NoFramesOnceTheWorkPicturesAreFreed) {
  Bitmap("gotas.bmp", 670, 280, kDrop);
  RunLines({"chuva= gotas.bmp", "chuva= on"});
  for (Canvas* c : {&g.d.Msk1, &g.d.Msk2, &g.d.BfDst, &g.d.BfChv}) c->Clear();
  timers.Fire();
  EXPECT_EQ(Screen(5, 5), kBack);
}

}  // namespace
}  // namespace kv
