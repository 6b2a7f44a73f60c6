// Blocks along a row: every start and length around the blocks and the
// vector path's steps, against what the row must show.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "screens/block_rows.h"

namespace kv {
namespace {

TEST(BlockRows, EveryScreenPixelShowsThePicturePixelItLiesIn) {
  std::mt19937 rng(11);
  std::vector<QRgb> in(40);
  for (QRgb& p : in) p = rng();  // alpha bytes of any value
  for (int n = 1; n <= 5; ++n)
    for (int x = 0; x <= 2 * n; ++x)
      for (size_t width = 1; static_cast<int>(width) + x <= 40 * n; width += (width < 40 ? 1 : 7))
        for (bool plain : {false, true}) {
          std::vector<QRgb> out(width + 1, 0x12345678);
          (plain ? ExpandRowPlain : ExpandRow)(out.data(), in.data(), x, width, n);
          int wrong = 0;
          for (size_t i = 0; i < width; ++i) wrong += out[i] != (in[(x + i) / n] | 0xFF000000u);
          ASSERT_EQ(wrong, 0) << "scale " << n << " from " << x << " width " << width
                              << (plain ? " plain" : "");
          ASSERT_EQ(out[width], 0x12345678u) << "written past the row";
        }
}

}  // namespace
}  // namespace kv
