#pragma once
// The row kernel of a picture shown at a whole scale: every picture pixel
// written n times along the row (the window copies the row for the block's
// other rows).
#include <QRgb>
#include <cstddef>

namespace kv {

// `width` screen pixels of a picture row `in` at the whole scale n (n >= 1),
// from screen column `x` of the picture on (x / n is the first picture pixel
// read): out[i] is in[(x + i) / n], made opaque. `out` is not `in`.
void ExpandRow(QRgb* out, const QRgb* in, int x, size_t width, int n);
// The same with plain loops only: what the vector path must give.
void ExpandRowPlain(QRgb* out, const QRgb* in, int x, size_t width, int n);

}  // namespace kv
