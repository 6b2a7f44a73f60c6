// The marker is drawn here rather than read from the game, so that every
// game's map has it. No smoothing: the magenta around the figure must stay
// exact to be left out.
#include "screens/marker.h"

#include <QPainter>
#include <QPolygon>

#include "screens/canvas.h"

namespace kv {

QImage MarkerPicture() {
  QImage image(29, 46, QImage::Format_RGB32);
  image.fill(kMagenta);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, false);
  const QColor ink(30, 20, 10), coat(200, 40, 30), skin(240, 200, 150), legs(40, 50, 90);
  p.setPen(ink);
  // Head, coat, legs: a walker seen from the front, standing on the spot.
  p.setBrush(skin);
  p.drawEllipse(9, 1, 10, 10);
  p.setBrush(coat);
  p.drawPolygon(QPolygon({QPoint(8, 13), QPoint(20, 13), QPoint(25, 30), QPoint(3, 30)}));
  p.setBrush(legs);
  p.drawRect(8, 30, 5, 12);
  p.drawRect(15, 30, 5, 12);
  // The foot of the pin: where the player stands.
  p.setBrush(ink);
  p.drawEllipse(10, 41, 8, 4);
  return image;
}

}  // namespace kv
