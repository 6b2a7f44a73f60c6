#pragma once
// How the real window shows the game's pixels at its scale: where each
// control's widget goes, how large the toolkit's fonts are, the window's
// outline, and the way back from a point of a widget to a game pixel. The
// game (the model) keeps its own pixels throughout.
//
// Three kinds of pixel meet here: the game's (the model's numbers), the
// screen's (device pixels; the scale counts these) and the toolkit's
// logical pixels (widget geometry; dpr screen pixels each, dpr being the
// desktop's scale factor).
#include <QFont>
#include <QPointF>
#include <QRect>
#include <QRegion>
#include <vector>

#include "screens/canvas.h"
#include "screens/scale_map.h"

class QWidget;

namespace kv {

// Where a control's widget lies, counted from its root: the window's
// client area, or the content of the scroll box that holds the control.
struct Placement {
  QPoint game;    // the control's corner in game pixels
  QPoint origin;  // the screen pixel of the root's game pixel 0, 0
  QRect device;   // the control's screen pixels (origin included)
  QRect logical;  // the widget: the logical pixels that hold `device`
};

struct WindowScale {
  ScaleMap map;
  double dpr = 1;
  // Screen pixels from the window's corner to the game's (the centring of
  // fullscreen).
  QPoint origin;

  // Logical pixels per game pixel.
  double Logical() const { return map.Scale() / dpr; }
  // A control of `size` game pixels at `game` of its root; `windowRoot`
  // when the root is the window itself.
  Placement Place(QPoint game, QSize size, bool windowRoot) const;
  // The game point, relative to the control, under a point of its widget
  // (the widget's logical coordinates).
  QPoint GameAt(const Placement& p, QPointF local) const;
  // The game point of the window under a point of the window.
  QPoint WindowGameAt(QPointF local) const;
  // The window's size for a game of `design` pixels: in screen pixels, and
  // in logical pixels (holding those).
  QSize DeviceSize(QSize design) const;
  QSize LogicalSize(QSize design) const;
  // A scroll position of the game as the widget's scroll bar holds it, and
  // back.
  int ScrollLogical(int game) const;
  int ScrollGame(int logical) const;
  // A length of the game (scroll bars, margins) in logical pixels, at
  // least 1.
  int Length(double game) const;
  // A font of the game at this scale; `w` is the widget that shows it.
  QFont Font(const FontSpec& spec, const QWidget* w) const;
  // The window's outline (game rectangles) in the window's logical pixels;
  // where a logical pixel holds screen pixels of both sides, it is left out,
  // so nothing cut away ever shows.
  QRegion Outline(const std::vector<QRect>& game) const;
};

}  // namespace kv
