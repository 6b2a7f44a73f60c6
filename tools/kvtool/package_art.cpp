// "kvtool icons GAME_FOLDER OUT_FOLDER": the desktop's icons of the game,
// cut from the demo's own picture of the lit lighthouse.
#include "tools/kvtool/package_art.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <iostream>

namespace kv {

int MakePackageIcons(const std::string& game, const std::string& out) {
  const std::string from = game + "/aceso.jpg";
  const QImage scene(QString::fromStdString(from));
  if (scene.isNull()) {
    std::cerr << "cannot read " << from << "\n";
    return 1;
  }
  // The square around the tower, its light and the sea below it.
  const QImage square = scene.copy(QRect(72, 8, 264, 264));
  for (int size : {48, 128, 256}) {
    QImage icon(size, size, QImage::Format_ARGB32);
    icon.fill(Qt::transparent);
    QPainter p(&icon);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const double margin = size / 32.0, radius = size / 6.0;
    const QRectF face(margin, margin, size - 2 * margin, size - 2 * margin);
    QPainterPath outline;
    outline.addRoundedRect(face, radius, radius);
    p.setClipPath(outline);
    p.drawImage(face, square);
    p.setClipping(false);
    p.setPen(QPen(QColor(200, 160, 60), size / 48.0 + 0.5));
    p.drawPath(outline);
    p.end();
    const std::string path = out + "/kelvoria-" + std::to_string(size) + ".png";
    if (!icon.save(QString::fromStdString(path), "PNG")) {
      std::cerr << "cannot write " << path << "\n";
      return 1;
    }
  }
  return 0;
}

}  // namespace kv
