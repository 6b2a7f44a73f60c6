// The rain frame's row kernel: what it gives, and the vector path against
// the plain loop on rows of every length around its eight-pixel steps.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "screens/rain_rows.h"

namespace kv {
namespace {

constexpr QRgb kMagenta = 0xFFFF00FF;

TEST(RainRows, DropsShowOnlyWhereTheSceneIsOpen) {
  // Columns: open and a drop; open and magenta (any alpha byte); open and
  // a drop; in front; then two columns past the drops.
  const QRgb scene[] = {0x00000001, 0x00000002, 0x00000003, 0xFF000004, 0x00000005, 0xFF000006};
  const QRgb drops[] = {0x00000010, 0x00FF00FF, 0xFF000030, 0xFF000040, 0xFF000050, 0xFF000060};
  QRgb out[6];
  ComposeRainRow(out, scene, drops, 4, 6);
  const QRgb want[] = {0xFF000010, 0xFF000002, 0xFF000030, 0xFF000004, 0xFF000005, 0xFF000006};
  for (int x = 0; x < 6; ++x) EXPECT_EQ(out[x], want[x]) << x;
  ComposeRainRow(out, scene, nullptr, 4, 6);
  for (int x = 0; x < 6; ++x) EXPECT_EQ(out[x], 0xFF000000u | scene[x]) << x;
}

TEST(RainRows, EightAtATimeGivesWhatThePlainLoopGives) {
  std::mt19937 rng(7);
  // Few colours, so that magenta comes often; alpha bytes of any value.
  auto pixel = [&rng] {
    const QRgb colours[] = {kMagenta, 0xFF102030, 0x00FF00FF, 0xFFFFFFFF, 0x80405060, 0x00123456};
    return colours[rng() % 6] ^ (rng() % 4 == 0 ? (rng() & 0xFF000000u) : 0);
  };
  for (int width = 0; width <= 41; ++width)
    for (int dropsWidth : {0, width / 3, width, width + 5})
      for (bool withDrops : {false, true}) {
        std::vector<QRgb> scene(width), drops(width + 5), a(width), b(width);
        for (auto* v : {&scene, &drops})
          for (QRgb& p : *v) p = pixel();
        const QRgb* d = withDrops ? drops.data() : nullptr;
        ComposeRainRow(a.data(), scene.data(), d, dropsWidth, width);
        ComposeRainRowPlain(b.data(), scene.data(), d, dropsWidth, width);
        ASSERT_EQ(a, b) << width << " " << dropsWidth << " " << withDrops;
      }
}

}  // namespace
}  // namespace kv
