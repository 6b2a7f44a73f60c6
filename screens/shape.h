#pragma once
// The window in the shape of its background picture: a region of horizontal
// runs of opaque (not magenta) pixels.
#include <QImage>
#include <QRect>
#include <vector>

namespace kv {

class Game;

// Rectangles of the opaque runs of each row, over a width by height area.
std::vector<QRect> RegionFromPicture(const QImage& picture, int width, int height);
// Gives the window the outline of Imp's picture (and Imp's size).
void ShapeWindow(Game& g);

}  // namespace kv
