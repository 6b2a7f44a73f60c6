#pragma once
// The window in the shape of its background picture: a region of horizontal
// runs of opaque (not magenta) pixels.
#include <QImage>
#include <QRect>
#include <vector>

namespace kv {

// Rectangles of the opaque runs of each row, over a width by height area.
std::vector<QRect> RegionFromPicture(const QImage& picture, int width, int height);

}  // namespace kv
