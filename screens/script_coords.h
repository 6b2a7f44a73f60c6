#pragma once
// Coordinates and sizes that come from scripts may be any 32-bit number.
// Held inside a range far beyond any picture, they can be added and
// subtracted without overflow and still clip away as the huge numbers would.
#include <algorithm>

namespace kv {

constexpr int kFarCoord = 1 << 20;

// A left, top or scroll position: within -kFarCoord ... kFarCoord.
inline int ScriptCoord(int v) { return std::clamp(v, -kFarCoord, kFarCoord); }
// A width or height: within 0 ... kFarCoord (a negative size is empty).
inline int ScriptSize(int v) { return std::clamp(v, 0, kFarCoord); }

}  // namespace kv
