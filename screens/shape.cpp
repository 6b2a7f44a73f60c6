#include "screens/shape.h"

#include <algorithm>

#include "screens/canvas.h"

namespace kv {

std::vector<QRect> RegionFromPicture(const QImage& picture, int width, int height) {
  std::vector<QRect> rects;
  const QImage img = picture.format() == QImage::Format_RGB32 || picture.isNull()
                         ? picture
                         : picture.convertToFormat(QImage::Format_RGB32);
  // Pixels beyond the picture count as opaque: the window's own background
  // shows there, and a missing picture leaves a plain rectangle.
  for (int y = 0; y < height; ++y) {
    const QRgb* row =
        y < img.height() ? reinterpret_cast<const QRgb*>(img.constScanLine(y)) : nullptr;
    const int inside = row ? std::min(width, img.width()) : 0;
    auto opaque = [row, inside](int x) {
      return x >= inside || (row[x] & 0xFFFFFF) != (kMagenta & 0xFFFFFF);
    };
    int x = 0;
    while (x < width) {
      const bool kind = opaque(x);
      int end = x + 1;
      while (end < width && opaque(end) == kind) ++end;
      if (kind) rects.emplace_back(x, y, end - x, 1);
      x = end;
    }
  }
  return rects;
}

}  // namespace kv
