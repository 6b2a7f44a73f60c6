#pragma once
// What a surface can hold, and the clamps that every number taken from a
// script or the definitions goes through before it becomes a coordinate, a
// size or a font size. Scripts may write any 32-bit number; clamped here
// first, the sums and differences the drawing code makes of a few of them
// can neither overflow nor reach memory outside a picture.
//
// Use them at the point where a number is read (`CoordOr(c, 3, 0)` instead
// of `c.IntOr(3, 0)`), and `CheckSurfaceSize` before a surface is given a new
// size.
#include <string>

#include "engine/dispatch.h"

namespace kv {

// No surface (picture screen, panel, background, canvas, buffers) is ever
// wider or taller than this, nor holds more pixels than kMaxSurfacePixels
// (256 MiB at four bytes a pixel, as much as the largest picture): a canvas
// as wide as the screen area can still be 32768 pixels tall.
constexpr int kMaxSurfaceSide = 32768;
constexpr long long kMaxSurfacePixels = 64LL << 20;

// Coordinates and sizes are held inside -kMaxCoordinate ... kMaxCoordinate.
// Everything beyond lies off every surface anyway, and a sum of a thousand
// such numbers still fits an int.
constexpr int kMaxCoordinate = 1 << 20;

// Font sizes in points are held inside -kMaxFontPoints ... kMaxFontPoints:
// one line of the largest font is as tall as the largest surface.
constexpr int kMaxFontPoints = kMaxSurfaceSide * 3 / 4;

// Pictures read from files: at most this many pixels wide and high, and at
// most this many bytes once decoded (four bytes a pixel). A file that
// declares more is refused before anything is allocated for it.
constexpr int kMaxPictureSide = 16384;
constexpr long long kMaxPictureBytes = 256LL << 20;
bool PictureSizeAllowed(long long w, long long h);

int ClampCoordinate(long long v);
int ClampFontPoints(long long v);

// Argument i of a command as a coordinate or size: `Call::Int` (fails on a
// text that is no number) and `Call::IntOr` (a fall-back), then clamped.
int CoordInt(const Call& c, int i);
int CoordOr(const Call& c, int i, int fallback);
// Argument i as a font size in points, with a fall-back.
int FontPointsOr(const Call& c, int i, int fallback);
int FontPointsInt(const Call& c, int i);

// Whether a surface may have this size (see CheckSurfaceSize).
bool SurfaceSizeAllowed(long long w, long long h);
// Fails with an error naming the size when w or h is beyond kMaxSurfaceSide
// or w x h beyond kMaxSurfacePixels. Negative sides are no surface at all
// and are left to the caller.
void CheckSurfaceSize(long long w, long long h);

}  // namespace kv
