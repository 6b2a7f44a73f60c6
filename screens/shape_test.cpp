// The window shape: rectangles of the opaque runs of the background picture.
#include <gtest/gtest.h>

#include "screens/canvas.h"
#include "screens/shape.h"

namespace kv {
namespace {

// A picture from rows of characters: '#' opaque (grey), 'm' magenta,
// 'n' nearly magenta (opaque too).
QImage Picture(const std::vector<std::string>& rows) {
  QImage img(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()), QImage::Format_RGB32);
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      const char c = rows[y][x];
      img.setPixel(x, y, c == 'm' ? kMagenta : c == 'n' ? qRgb(255, 0, 254) : qRgb(90, 90, 90));
    }
  return img;
}

TEST(RegionFromPicture, OpaqueRunsOfEachRow) {
  struct Case {
    const char* what;
    std::vector<std::string> rows;
    std::vector<QRect> rects;
  };
  const Case cases[] = {
      {"no magenta: one full run per row",
       {"####", "####"},
       {QRect(0, 0, 4, 1), QRect(0, 1, 4, 1)}},
      {"magenta top rows are cut away", {"mmmm", "mmmm", "####"}, {QRect(0, 2, 4, 1)}},
      {"runs split by magenta; a transparent run at the right edge adds nothing",
       {"##m#mm", "m##mmm"},
       {QRect(0, 0, 2, 1), QRect(3, 0, 1, 1), QRect(1, 1, 2, 1)}},
      {"only exact magenta is transparent", {"nmn"}, {QRect(0, 0, 1, 1), QRect(2, 0, 1, 1)}},
      {"all magenta: nothing", {"mm", "mm"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QImage img = Picture(c.rows);
    EXPECT_EQ(RegionFromPicture(img, img.width(), img.height()), c.rects);
  }
}

TEST(RegionFromPicture, AreaBeyondThePictureIsOpaque) {
  // A 2 x 1 picture over a 3 x 2 area: the missing pixels show the window.
  const std::vector<QRect> expected = {QRect(1, 0, 2, 1), QRect(0, 1, 3, 1)};
  EXPECT_EQ(RegionFromPicture(Picture({"m#"}), 3, 2), expected);
  EXPECT_EQ(RegionFromPicture(QImage(), 2, 1), std::vector<QRect>{QRect(0, 0, 2, 1)});
}

}  // namespace
}  // namespace kv
