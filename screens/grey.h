#pragma once
// The pixel kernels of the grey and tint effect, on a rectangle of a picture
// that is 24 bits per pixel (RGB32). The parts of the rectangle outside the
// picture are left alone.
#include <QImage>
#include <QRect>

namespace kv {

// Every pixel becomes grey: 0.3 R + 0.59 G + 0.11 B rounded to the nearest
// whole number (halves to the even one), plus `level`, held in 0 ... 255.
void GreyPixels(QImage& image, const QRect& area, int level);
// Each channel c with its limit L (the red, green and blue bytes of
// `colour`, 0xRRGGBB) becomes max(min(c, L), L - level), the lower bound
// only when level > 0.
void TintPixels(QImage& image, const QRect& area, int colour, int level);

}  // namespace kv
