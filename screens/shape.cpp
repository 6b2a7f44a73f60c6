#include "screens/shape.h"

#include "world/game.h"

namespace kv {

std::vector<QRect> RegionFromPicture(const QImage& picture, int width, int height) {
  (void)picture; (void)width; (void)height;
  return {};
}

void ShapeWindow(Game& g) { (void)g; }

}  // namespace kv
