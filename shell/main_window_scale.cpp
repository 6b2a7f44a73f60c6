// The real window's size on the screen: its scale, fullscreen, dragging it
// by whole game pixels, and the screenshot at scale 1.
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

#include "shell/main_window.h"
#include "shell/web_view.h"
#include "world/game.h"
#include "world/window_keys.h"

namespace kv {

namespace {

QScreen* ScreenOf(const QWidget* w) {
  return w->screen() ? w->screen() : QGuiApplication::primaryScreen();
}

// The part of a widget that its ancestors up to `top` leave visible, in
// the coordinates of `top`.
QRect VisiblePart(const QWidget* w, const QWidget* top) {
  QRect r(w->mapTo(top, QPoint()), w->size());
  for (const QWidget* p = w->parentWidget(); p && p != top; p = p->parentWidget())
    r &= QRect(p->mapTo(top, QPoint()), p->size());
  return r;
}

}  // namespace

ScreenRoom MainWindow::Room(bool fullscreen) {
  QScreen* s = ScreenOf(this);
  if (!s) return {};
  return {fullscreen ? s->geometry().size() : s->availableGeometry().size(), s->devicePixelRatio()};
}

void MainWindow::Refresh() {
  for (Item& it : items_) it.fresh = true;
  SyncItems();
}

void MainWindow::SyncWindowSize() {
  const QSize design = DesignSize(g_);
  if (design == design_) return;
  design_ = design;
  // Once shown, a new size of the game is a new window: its scale is chosen
  // anew (auto may give another). Before, the window waits at scale 1.
  if (scaled_)
    ShowWindowAsChosen(g_);
  else
    resize(look_.LogicalSize(design_));
}

void MainWindow::PlaceAt(QPoint corner) {
  QRect r(corner, size());
  if (QScreen* s = ScreenOf(this)) {
    const QRect area = s->availableGeometry();
    if (r.right() > area.right()) r.moveRight(area.right());
    if (r.bottom() > area.bottom()) r.moveBottom(area.bottom());
    if (r.left() < area.left()) r.moveLeft(area.left());
    if (r.top() < area.top()) r.moveTop(area.top());
  }
  lastPos_ = r.topLeft();
  d_.windowLeft = lastPos_.x();
  d_.windowTop = lastPos_.y();
  move(lastPos_);
}

void MainWindow::PlaceCentred(QSize size) {
  if (QScreen* s = ScreenOf(this)) {
    const QRect area = s->availableGeometry();
    PlaceAt(area.topLeft() +
            QPoint((area.width() - size.width()) / 2, (area.height() - size.height()) / 2));
  }
}

void MainWindow::ShowScaled(double scale, bool fullscreen) {
  QScreen* s = ScreenOf(this);
  design_ = DesignSize(g_);
  scaled_ = true;
  const bool wasFull = fullscreen_;
  const QRect before = geometry();
  const WindowScale was = look_;
  if (fullscreen && !wasFull) normal_ = isVisible() ? before : QRect();
  look_.map = ScaleMap(scale);
  look_.dpr = s ? s->devicePixelRatio() : 1;
  fullscreen_ = fullscreen;
  const QSize size = look_.LogicalSize(design_);
  if (fullscreen) {
    const QRect screenArea = s ? s->geometry() : QRect(QPoint(), size);
    const QSize room = ScreenRoom{screenArea.size(), look_.dpr}.Device();
    const QSize game = look_.DeviceSize(design_);
    look_.origin = QPoint((room.width() - game.width()) / 2, (room.height() - game.height()) / 2);
    // The request is the window manager's to carry out; the geometry
    // covers the screen also where none runs.
    setWindowState(windowState() | Qt::WindowFullScreen);
    setGeometry(screenArea);
  } else {
    look_.origin = QPoint();
    if (wasFull) {
      setWindowState(windowState() & ~Qt::WindowFullScreen);
      resize(size);
      // The window's own place again (a new scale chosen meanwhile keeps
      // its corner, inside the screen).
      if (normal_.isValid())
        PlaceAt(normal_.topLeft());
      else
        PlaceCentred(size);
    } else if (size != before.size()) {
      // A new scale grows or shrinks the window from its corner, as far as
      // the screen lets it.
      resize(size);
      if (isVisible()) PlaceAt(before.topLeft());
    }
  }
  ApplyWindowShape();
  // The widgets already stand where this scale puts them (the start at
  // scale 1): syncing each of them again would only measure every caption
  // anew.
  if (look_.map == was.map && look_.dpr == was.dpr && look_.origin == was.origin) return;
  Refresh();
}

void MainWindow::MoveWindow() {
  // The drag moved the model's window by whole game pixels: on the screen
  // that is as many game pixels at the window's scale. A fullscreen window
  // stays where it is.
  const QPoint step = QPoint(d_.windowLeft, d_.windowTop) - lastPos_;
  if (!fullscreen_ && !step.isNull()) {
    const double l = look_.Logical();
    lastPos_ += QPoint(qRound(step.x() * l), qRound(step.y() * l));
    move(lastPos_);
  }
  d_.windowLeft = lastPos_.x();
  d_.windowTop = lastPos_.y();
}

QImage MainWindow::Screenshot() {
  const QSize design = DesignSize(g_);
  if (design.isEmpty()) return {};
  // The web page is the browser's own drawing, which does not follow a
  // passing change of size: it is taken as it is shown, brought to scale 1.
  QImage page;
  if (web_ && web_->Started() && web_->isVisibleTo(this)) page = web_->grab().toImage();

  // The widgets at scale 1, drawn into the picture, and back, all before
  // the window paints again: the screen never shows the passing scale. The
  // desktop's scale factor stays, so the toolkit's text is drawn exactly as
  // the window shows it at scale 1.
  const WindowScale shown = look_;
  look_ = WindowScale();
  look_.dpr = shown.dpr;
  shooting_ = true;
  Refresh();
  QImage shot(design, QImage::Format_ARGB32_Premultiplied);
  shot.fill(Qt::transparent);
  shot.setDevicePixelRatio(shown.dpr);
  // The game's page set holds every other widget; drawn alone, it is not
  // cut by the window's outline at the scale shown.
  QWidget* game = WidgetOf(d_.Abok0.name);
  game->render(&shot, game->pos(), QRegion(game->rect()));
  if (!page.isNull()) {
    QPainter p(&shot);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setClipRect(VisiblePart(web_, this));
    p.drawImage(QRect(web_->mapTo(this, QPoint()), web_->size()), page);
  }
  look_ = shown;
  shooting_ = false;
  Refresh();
  shot.setDevicePixelRatio(1);

  // What the outline cuts away is transparent.
  if (d_.windowShaped) {
    QRegion kept;
    for (const QRect& r : d_.windowRegion) kept += r;
    QPainter p(&shot);
    p.setCompositionMode(QPainter::CompositionMode_Clear);
    p.setClipRegion(QRegion(shot.rect()) - kept);
    p.fillRect(shot.rect(), Qt::transparent);
  }
  return shot.convertToFormat(QImage::Format_ARGB32);
}

}  // namespace kv
