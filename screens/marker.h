#pragma once
// The player's marker on the map page: a built-in picture of 29 by 46
// pixels, magenta around the figure.
#include <QImage>

namespace kv {

QImage MarkerPicture();

}  // namespace kv
