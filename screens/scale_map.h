#pragma once
// The window's scale: how many screen pixels show one pixel of the game.
// The game works in its own pixels at every scale; the window shows each of
// them as a block of screen (device) pixels, an exact N x N block at a whole
// scale N. Plain arithmetic, no widgets.
#include <QRect>
#include <QSize>

#include "engine/settings.h"

namespace kv {

// The room a window may take on its screen: an area in the toolkit's
// (logical) pixels and the screen pixels in each of them (the desktop's
// scale factor, 2 on a desktop scaled 2x).
struct ScreenRoom {
  QSize logical;
  double dpr = 1;
  // In screen pixels; empty without a screen.
  QSize Device() const;
};

// The largest whole scale at which `design` fits into `room` (screen
// pixels); 0 when even 1 does not.
int LargestWholeScale(QSize design, QSize room);
// The largest scale, fractions allowed, at which `design` fits, keeping
// its aspect ratio.
double FitScale(QSize design, QSize room);
// `auto`: the largest whole scale that fits; when even 1 does not fit, the
// largest fractional one.
double AutoScale(QSize design, QSize room);
// The scale of a choice. A whole scale that does not fit gives AutoScale,
// and sets *fellBack when given. Without a room (no screen) or a design
// size, 1.
double ScaleOf(const ScaleChoice& choice, QSize design, QSize room, bool* fellBack = nullptr);
// The next whole scale above `current` (direction > 0) or below it
// (direction < 0) at which `design` fits; 0 when there is none.
int NextWholeScale(double current, int direction, QSize design, QSize room);

// Game coordinates to screen pixels and back, at one scale. Game
// coordinate x begins at screen pixel Edge(x), so game pixel x covers the
// screen pixels Edge(x) to Edge(x + 1) - 1: N of them at a whole scale N,
// and at a fractional scale one or two more or less, never overlapping.
class ScaleMap {
 public:
  explicit ScaleMap(double scale = 1);
  double Scale() const { return scale_; }
  // The number of a whole scale, 0 for a fractional one.
  int Whole() const { return whole_; }
  int Edge(long long x) const;
  // The game coordinate whose pixel covers screen pixel `device`.
  int GameAt(long long device) const;
  // A game rectangle's screen pixels.
  QRect DeviceRect(const QRect& game) const;
  bool operator==(const ScaleMap& o) const { return scale_ == o.scale_; }

 private:
  double scale_;
  int whole_;
};

}  // namespace kv
