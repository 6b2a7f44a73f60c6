#pragma once
// The row kernel of a rain frame: the drops fall into a scene, a picture
// whose transparent pixels (alpha 0) are where rain shows, over the
// background their colour gives; its opaque pixels stand in front.
#include <QRgb>

namespace kv {

// out[x] for x < width: the drop pixel where the scene's pixel is
// transparent, x < dropsWidth, `drops` is given and the drop is not magenta
// (alpha not looked at); else the scene's colour. Every result is opaque.
// `out` is neither input.
void ComposeRainRow(QRgb* out, const QRgb* scene, const QRgb* drops, int dropsWidth, int width);
// The same with plain loops only: what the vector path must give.
void ComposeRainRowPlain(QRgb* out, const QRgb* scene, const QRgb* drops, int dropsWidth,
                         int width);

}  // namespace kv
