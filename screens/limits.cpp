/*
 * Checks pictures and surfaces against the size limits and clamps script numbers. Products of
 * sides are taken in long long, so they cannot overflow. Each clamp narrows a long long to the int
 * range it allows.
 */
#include "screens/limits.h"

#include <algorithm>

#include "engine/errors.h"
#include "engine/strings.h"

namespace kv {

bool PictureSizeAllowed(long long w, long long h) {
  // For example, 8193 x 8192 x 4 bytes is just over 256 MiB, so it is refused even though both
  // sides are within 16384.
  return w > 0 && h > 0 && w <= kMaxPictureSide && h <= kMaxPictureSide &&
         w * h * 4 <= kMaxPictureBytes;
}

int ClampCoordinate(long long v) {
  return static_cast<int>(std::clamp<long long>(v, -kMaxCoordinate, kMaxCoordinate));
}

int ClampFontPoints(long long v) {
  return static_cast<int>(std::clamp<long long>(v, -kMaxFontPoints, kMaxFontPoints));
}

int CoordInt(const Call& c, int i) { return ClampCoordinate(c.Int(i)); }
int CoordOr(const Call& c, int i, int fallback) { return ClampCoordinate(c.IntOr(i, fallback)); }
int FontPointsOr(const Call& c, int i, int fallback) {
  return ClampFontPoints(c.IntOr(i, fallback));
}
int FontPointsInt(const Call& c, int i) { return ClampFontPoints(c.Int(i)); }

bool SurfaceSizeAllowed(long long w, long long h) {
  // Non-positive sides skip the area test, so -5 x INT_MAX fails on its side alone. 32768 x 2049
  // fails on area, since it is over 64 Mi pixels.
  const bool area = w <= 0 || h <= 0 || w * h <= kMaxSurfacePixels;
  return w <= kMaxSurfaceSide && h <= kMaxSurfaceSide && area;
}

void CheckSurfaceSize(long long w, long long h) {
  if (SurfaceSizeAllowed(w, h)) return;
  throw EngineError(
      "Superf\xED"
      "cie grande demais: " +
      IntText(w) + " x " + IntText(h) + " pixels (o m\xE1ximo \xE9 " + IntText(kMaxSurfaceSide) +
      " pixels de cada lado e " + IntText(kMaxSurfacePixels) + " pixels ao todo)");
}

}  // namespace kv
