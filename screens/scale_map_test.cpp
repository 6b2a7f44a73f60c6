// The window's scale: which scale a screen gives, and how screen pixels and
// game pixels map onto each other at whole and fractional scales.
#include "screens/scale_map.h"

#include <gtest/gtest.h>

namespace kv {
namespace {

const QSize kDemo(900, 420);

TEST(WindowScale, AutoIsTheLargestWholeScaleThatFitsCountedInScreenPixels) {
  struct Case {
    const char* what;
    QSize area;  // the screen's available area, logical pixels
    double dpr;
    double scale;
  } cases[] = {
      {"Full HD", {1920, 1080}, 1, 2},
      {"Full HD less a panel", {1920, 1040}, 1, 2},
      {"4K", {3840, 2160}, 1, 4},
      {"4K on a desktop scaled 2x", {1920, 1080}, 2, 4},
      {"1280 x 800 scaled 2x: one screen pixel per game pixel", {640, 400}, 2, 1},
      {"a desktop scaled 1.5x", {1280, 720}, 1.5, 2},
      {"exactly the game's size", {900, 420}, 1, 1},
      {"one pixel too narrow for 2", {1799, 1000}, 1, 1},
      {"the offscreen platform: even 1 does not fit", {800, 600}, 1, 800.0 / 900},
      {"too low rather than too narrow", {1000, 300}, 1, 300.0 / 420},
      {"no screen at all", {}, 1, 1},
  };
  for (const Case& c : cases) {
    const QSize room = ScreenRoom{c.area, c.dpr}.Device();
    EXPECT_DOUBLE_EQ(AutoScale(kDemo, room), c.scale) << c.what;
    // Whatever it is, the window is never larger than the room.
    if (!room.isEmpty()) {
      const ScaleMap m(AutoScale(kDemo, room));
      EXPECT_LE(m.Edge(kDemo.width()), room.width()) << c.what;
      EXPECT_LE(m.Edge(kDemo.height()), room.height()) << c.what;
    }
  }
}

TEST(WindowScale, ChoicesAndTheNextWholeScale) {
  const QSize fullHd(1920, 1080);
  struct Case {
    ScaleChoice choice;
    double scale;
    bool fellBack;
  } cases[] = {
      {{ScaleChoice::Auto, 1}, 2, false},
      {{ScaleChoice::Fit, 1}, 1080.0 / 420 < 1920.0 / 900 ? 1080.0 / 420 : 1920.0 / 900, false},
      {{ScaleChoice::Whole, 1}, 1, false},
      {{ScaleChoice::Whole, 2}, 2, false},
      {{ScaleChoice::Whole, 3}, 2, true},  // 2700 pixels do not fit: auto
  };
  for (const Case& c : cases) {
    bool fellBack = !c.fellBack;
    EXPECT_DOUBLE_EQ(ScaleOf(c.choice, kDemo, fullHd, &fellBack), c.scale) << c.choice.whole;
    EXPECT_EQ(fellBack, c.fellBack) << c.choice.whole;
  }

  const QSize fourK(3840, 2160), small(800, 600);
  struct Step {
    double now;
    int direction;
    QSize room;
    int next;
  } steps[] = {
      {1, 1, fourK, 2},   {2, 1, fourK, 3},    {4, 1, fourK, 0},  // none larger fits
      {4, -1, fourK, 3},  {1, -1, fourK, 0},                      // none smaller than 1
      {2.4, 1, fourK, 3}, {2.4, -1, fourK, 2},                    // from a fit scale
      {3, -1, fullHd, 2},                                         // 3 no longer fits: 2
      {0.9, 1, small, 0}, {0.9, -1, small, 0},                    // not even 1 fits
  };
  for (const Step& s : steps)
    EXPECT_EQ(NextWholeScale(s.now, s.direction, kDemo, s.room), s.next)
        << s.now << " " << s.direction;
}

// Every screen pixel belongs to exactly one game pixel, the one whose edges
// hold it; a whole scale gives each game pixel the same number of them.
TEST(WindowScale, ScreenPixelsMapBackToTheGamePixelThatCoversThem) {
  for (double scale : {1.0, 2.0, 3.0, 1.5, 1.25, 800.0 / 900, 0.75}) {
    const ScaleMap m(scale);
    for (int x = -50; x < 200; ++x) {
      const int first = m.Edge(x), end = m.Edge(x + 1);
      ASSERT_LE(first, end) << scale << " " << x;
      if (m.Whole()) {
        EXPECT_EQ(end - first, m.Whole()) << scale << " " << x;
      }
      for (int d = first; d < end; ++d) ASSERT_EQ(m.GameAt(d), x) << scale << " " << d;
    }
    EXPECT_EQ(m.DeviceRect(QRect(10, 20, 30, 40)),
              QRect(m.Edge(10), m.Edge(20), m.Edge(40) - m.Edge(10), m.Edge(60) - m.Edge(20)));
  }
  EXPECT_EQ(ScaleMap(2.0000000001).Whole(), 2);  // a whole scale reached by division
  EXPECT_EQ(ScaleMap(0.75).Whole(), 0);
}

}  // namespace
}  // namespace kv
