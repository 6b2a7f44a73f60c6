/*
 * Turns a design size in game pixels and a room in screen pixels into a window scale, and maps
 * coordinates between game and screen pixels at one scale. LargestWholeScale, FitScale and
 * AutoScale give the candidate scales. ScaleOf picks among them by the player's choice, and
 * NextWholeScale steps from one whole scale to the next. ScaleMap snaps any scale within kSlack of
 * a whole number to that number, so a whole scale multiplies and divides exactly. A fractional
 * scale rounds each edge to the nearest screen pixel, and GameAt searches those edges so that it
 * inverts Edge exactly.
 */
#include "screens/scale_map.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace kv {

namespace {

// Scales are compared with this much room for the rounding of a division.
constexpr double kSlack = 1e-9;

// A zero or negative side on either size makes the scale functions fall back: LargestWholeScale
// gives 0, and FitScale and AutoScale give 1.
bool Usable(QSize design, QSize room) {
  return design.width() > 0 && design.height() > 0 && room.width() > 0 && room.height() > 0;
}

int Clamped(double v) {
  // Results are kept within half the int range, so the difference of two of them, as in
  // DeviceRect's width, cannot overflow.
  return static_cast<int>(std::clamp(v, double{INT_MIN / 2}, double{INT_MAX / 2}));
}

}  // namespace

QSize ScreenRoom::Device() const {
  if (logical.isEmpty()) return {};
  // A logical pixel holds dpr screen pixels; the screen's own count is a
  // whole number, which a product like 1280 * 1.5 gives exactly.
  return QSize(static_cast<int>(std::floor(logical.width() * dpr + kSlack)),
               static_cast<int>(std::floor(logical.height() * dpr + kSlack)));
}

int LargestWholeScale(QSize design, QSize room) {
  if (!Usable(design, room)) return 0;
  // Integer division rounds each axis down. For example, 900x420 in 1920x1080 gives min(2, 2) = 2,
  // and in 800x600 it gives min(0, 1) = 0.
  return std::min(room.width() / design.width(), room.height() / design.height());
}

double FitScale(QSize design, QSize room) {
  if (!Usable(design, room)) return 1;
  // Example: 900x420 in 800x600 gives min(0.888…, 1.428…) = 800/900, so the narrower axis decides.
  return std::min(double(room.width()) / design.width(), double(room.height()) / design.height());
}

double AutoScale(QSize design, QSize room) {
  if (!Usable(design, room)) return 1;
  const int whole = LargestWholeScale(design, room);
  // Example: 900x420 in 800x600 has no whole scale, so the result is FitScale's 800/900.
  return whole >= 1 ? whole : FitScale(design, room);
}

double ScaleOf(const ScaleChoice& choice, QSize design, QSize room, bool* fellBack) {
  if (fellBack) *fellBack = false;
  // Without usable sizes, a Whole choice keeps its number unchecked, any other choice gives 1, and
  // *fellBack stays false.
  if (!Usable(design, room)) return choice.kind == ScaleChoice::Whole ? choice.whole : 1;
  switch (choice.kind) {
    case ScaleChoice::Fit:
      return FitScale(design, room);
    case ScaleChoice::Whole:
      // Example: Whole 3 for 900x420 in 1920x1080 finds only 2 fitting, so it falls through to
      // AutoScale, which gives 2, with *fellBack set.
      if (choice.whole <= LargestWholeScale(design, room)) return choice.whole;
      if (fellBack) *fellBack = true;
      break;
    case ScaleChoice::Auto:
      break;
  }
  return AutoScale(design, room);
}

int NextWholeScale(double current, int direction, QSize design, QSize room) {
  const int largest = LargestWholeScale(design, room);
  if (direction > 0) {
    // The slack lets a scale just under a whole number count as that number. From 2.4 the next
    // step up is 3; a step past the largest fitting scale gives 0.
    const int next = static_cast<int>(std::floor(current + kSlack)) + 1;
    return next <= largest ? std::min(next, kMaxWholeScale) : 0;
  }
  if (direction < 0) {
    // From 2.4 down gives ceil(2.4) - 1 = 2; from 3 in a room where only 2 fits gives min(2, 2) =
    // 2; from 1 or 0.9 the next is 0, so 0 is returned.
    const int next = static_cast<int>(std::ceil(current - kSlack)) - 1;
    return next >= 1 ? std::min(next, largest) : 0;
  }
  return 0;
}

// A scale of zero or less becomes 1. A value within kSlack of a whole n ≥ 1 snaps to it:
// 2.0000000001 gives whole_ 2, while 0.75 keeps whole_ 0.
ScaleMap::ScaleMap(double scale) : scale_(scale > 0 ? scale : 1), whole_(0) {
  const double n = std::round(scale_);
  if (std::fabs(scale_ - n) < kSlack && n >= 1) {
    whole_ = static_cast<int>(n);
    scale_ = n;
  }
}

int ScaleMap::Edge(long long x) const {
  // A fractional scale rounds half up. At 1.5, Edge gives 0, 2, 3, 5 for x = 0…3, so successive
  // game pixels get 2, 1 and 2 screen pixels.
  if (whole_) return Clamped(double(x) * whole_);
  return Clamped(std::floor(double(x) * scale_ + 0.5));
}

int ScaleMap::GameAt(long long device) const {
  if (whole_) {
    // Rounded down, also left of the origin.
    const long long q = device / whole_;
    // Integer division truncates toward zero, so negatives need a step down. At whole 2, device -1
    // gives q = 0, and 0 > -1 yields -1, the game pixel covering -2…-1.
    return Clamped(double(q * whole_ > device ? q - 1 : q));
  }
  // The estimate is at most one off; the edges decide.
  long long x = static_cast<long long>(std::floor((double(device) + 0.5) / scale_));
  while (x > INT_MIN / 2 && Edge(x) > device) --x;
  while (x < INT_MAX / 2 && Edge(x + 1) <= device) ++x;
  // The loops leave x with Edge(x) ≤ device < Edge(x + 1). Example at 1.5 with device 2: the
  // estimate floor(2.5 / 1.5) = 1 holds, since Edge(1) = 2 and Edge(2) = 3.
  return Clamped(double(x));
}

QRect ScaleMap::DeviceRect(const QRect& game) const {
  // Width and height are differences of edges, so neighbouring game rectangles share screen edges
  // without gaps or overlap; the long long sums keep x + width from overflowing.
  const int l = Edge(game.x()), t = Edge(game.y());
  return QRect(l, t, Edge(static_cast<long long>(game.x()) + game.width()) - l,
               Edge(static_cast<long long>(game.y()) + game.height()) - t);
}

}  // namespace kv
