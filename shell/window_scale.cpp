#include "shell/window_scale.h"

#include <QWidget>
#include <algorithm>
#include <cmath>

namespace kv {

namespace {

int Down(double v) { return static_cast<int>(std::floor(v + 1e-9)); }
int Up(double v) { return static_cast<int>(std::ceil(v - 1e-9)); }

}  // namespace

Placement WindowScale::Place(QPoint game, QSize size, bool windowRoot) const {
  Placement p;
  p.game = game;
  p.origin = windowRoot ? origin : QPoint();
  p.device = map.DeviceRect(QRect(game, size)).translated(p.origin);
  const int l = Down(p.device.x() / dpr), t = Down(p.device.y() / dpr);
  const int r = Up((p.device.x() + p.device.width()) / dpr);
  const int b = Up((p.device.y() + p.device.height()) / dpr);
  p.logical = QRect(l, t, std::max(0, r - l), std::max(0, b - t));
  return p;
}

QPoint WindowScale::GameAt(const Placement& p, QPointF local) const {
  const int x = Down((p.logical.x() + local.x()) * dpr) - p.origin.x();
  const int y = Down((p.logical.y() + local.y()) * dpr) - p.origin.y();
  return QPoint(map.GameAt(x), map.GameAt(y)) - p.game;
}

QPoint WindowScale::WindowGameAt(QPointF local) const {
  return QPoint(map.GameAt(Down(local.x() * dpr) - origin.x()),
                map.GameAt(Down(local.y() * dpr) - origin.y()));
}

QSize WindowScale::DeviceSize(QSize design) const {
  return QSize(map.Edge(design.width()), map.Edge(design.height()));
}

QSize WindowScale::LogicalSize(QSize design) const {
  const QSize d = DeviceSize(design);
  return QSize(Up(d.width() / dpr), Up(d.height() / dpr));
}

int WindowScale::ScrollLogical(int game) const {
  return static_cast<int>(std::lround(map.Edge(game) / dpr));
}

int WindowScale::ScrollGame(int logical) const { return map.GameAt(std::lround(logical * dpr)); }

int WindowScale::Length(double game) const {
  return std::max(1, static_cast<int>(std::lround(game * Logical())));
}

QFont WindowScale::Font(const FontSpec& spec, const QWidget* w) const {
  QFont font = ToQFont(spec);
  const double px = font.pixelSize() * Logical();
  if (std::fabs(px - std::round(px)) < 1e-6 || !w) {
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(px))));
  } else {
    // Pixel sizes are whole numbers; a point size carries the fraction, in
    // the logical pixels of the widget's screen.
    font.setPointSizeF(px * 72.0 / std::max(1, w->logicalDpiY()));
  }
  return font;
}

QRegion WindowScale::Outline(const std::vector<QRect>& game) const {
  QRegion device;
  for (const QRect& r : game) device += map.DeviceRect(r).translated(origin);
  if (dpr == 1) return device;
  // A logical pixel is kept only when every screen pixel in it is: row by
  // row, since an outline comes as rows of one game pixel (a rounded
  // corner), each of which alone may be less than a logical pixel high.
  QRegion region;
  const QRect b = device.boundingRect();
  for (int ly = Up(b.top() / dpr), end = Down((b.bottom() + 1) / dpr); ly < end; ++ly) {
    QRegion spans(QRect(b.left(), 0, b.width(), 1));
    for (int d = Down(ly * dpr), last = Up((ly + 1) * dpr); d < last; ++d)
      spans &= (device & QRect(b.left(), d, b.width(), 1)).translated(0, -d);
    for (const QRect& r : spans) {
      const int l = Up(r.x() / dpr), right = Down((r.x() + r.width()) / dpr);
      if (right > l) region += QRect(l, ly, right - l, 1);
    }
  }
  return region;
}

}  // namespace kv
