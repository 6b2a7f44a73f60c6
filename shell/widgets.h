#pragma once
// The widgets that show the surfaces of the model: picture controls that
// paint their picture straight from the model, page sets and scroll boxes
// (the web view is shell/web_view.h).
#include <QImage>
#include <QScrollArea>
#include <QWidget>
#include <functional>
#include <vector>

#include "screens/display.h"
#include "shell/window_scale.h"

class QMouseEvent;

namespace kv {

// The standard pointer shape nearest to a pointer kind of the game.
Qt::CursorShape CursorOfKind(int kind);

// A picture control: its picture over the control's colour, stretched to
// the frame or at its own size from the top-left corner. Paints from the
// model, so a changed picture only needs update(). At a whole scale every
// game pixel is an exact block of screen pixels.
class PictureWidget : public QWidget {
 public:
  PictureWidget(const Control& c, QWidget* parent);
  // Mouse events, in this widget's coordinates.
  std::function<void(QMouseEvent*)> onPress, onMove, onRelease, onDoubleClick;
  // Pointer moves are reported without a button held only when tracked.
  void TrackPointer() { setMouseTracking(true); }
  // The keyboard's focus frame around a rectangle of the picture (a
  // hotspot); an empty rectangle for none.
  void SetFocusFrame(const QRect& r);
  // Where the control lies at the window's scale (kept by the window,
  // which outlives this widget's use of it).
  void Place(const WindowScale& scale, const Placement& place);
  // The game point of the control under a mouse event.
  QPoint GamePos(const QMouseEvent* e) const;
  // The widget's logical pixels that show a rectangle of its picture.
  QRect WidgetRect(const QRect& picture) const;

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;

 private:
  const QImage& Keyed();  // the picture with its transparent colour left out
  // A stretched picture at the frame's size in game pixels, so that a
  // scale shows blocks of what scale 1 shows.
  const QImage& Stretched(const QImage& img, QSize frame);
  const Control& c_;
  QImage keyed_;
  qint64 keyedFrom_ = 0;
  QRect focusFrame_;
  QImage stretched_;
  qint64 stretchedFrom_ = 0;
  const WindowScale* scale_ = nullptr;
  Placement place_;
};

// A stack of pages of which one is shown; every page fills the set.
class PageSetWidget : public QWidget {
 public:
  PageSetWidget(int pages, QWidget* parent);
  QWidget* Page(int i) const { return pages_[i]; }
  int Pages() const { return static_cast<int>(pages_.size()); }
  void ShowPage(int active);

 protected:
  void resizeEvent(QResizeEvent*) override;

 private:
  std::vector<QWidget*> pages_;
};

// A scroll box without border whose range follows its children.
class ScrollBoxWidget : public QScrollArea {
 public:
  ScrollBoxWidget(const Control& c, QWidget* parent);
  QWidget* Content() const { return content_; }
  // Scroll bars: thickness, button length, colour; whether there is a
  // horizontal bar. `logical`: logical pixels per game pixel.
  void StyleBars(QRgb colour, double logical);

 private:
  const Control& c_;
  QWidget* content_;
};

}  // namespace kv
