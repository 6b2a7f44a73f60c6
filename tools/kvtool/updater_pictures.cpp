// "kvtool updater-pictures FOLDER": draws the updater's window pictures, our
// own, from shapes: a rounded panel on magenta (cut away from the window)
// and a round exit button in its released and pressed looks.
#include "tools/kvtool/updater_pictures.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <iostream>

namespace kv {

namespace {
bool Save(const QImage& img, const std::string& path) {
  if (img.save(QString::fromStdString(path), "PNG")) return true;
  std::cerr << "cannot write " << path << "\n";
  return false;
}

QImage Background() {
  const int w = 391, h = 92;
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(QColor(255, 0, 255));
  QPainterPath panel;
  panel.addRoundedRect(QRectF(0, 0, w, h), 16, 16);
  QPainter p(&img);
  // No smoothing on the outline: a pixel blended with magenta would be
  // neither cut away nor the panel's colour.
  p.setRenderHint(QPainter::Antialiasing, false);
  QLinearGradient fill(0, 0, 0, h);
  fill.setColorAt(0, QColor(24, 52, 70));
  fill.setColorAt(1, QColor(8, 20, 30));
  p.fillPath(panel, fill);
  p.setPen(QPen(QColor(200, 160, 60), 2));
  p.drawPath(panel);
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setRenderHint(QPainter::TextAntialiasing, true);
  QFont title("Liberation Sans");
  title.setPixelSize(18);
  title.setBold(true);
  title.setItalic(true);
  p.setFont(title);
  p.setPen(QColor(255, 230, 80));
  p.drawText(QRect(16, 10, 300, 26), Qt::AlignLeft | Qt::AlignVCenter,
             QString::fromUtf8("Atualizador"));
  // The status line's well.
  p.setPen(QPen(QColor(60, 100, 120), 1));
  p.setBrush(QColor(4, 12, 18));
  p.drawRoundedRect(QRectF(6.5, 48.5, 378, 29), 6, 6);
  return img;
}

QImage ExitButton(bool pressed) {
  QImage img(36, 28, QImage::Format_ARGB32);
  img.fill(Qt::transparent);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing, true);
  const QPointF shift = pressed ? QPointF(1, 1) : QPointF(0, 0);
  QLinearGradient fill(0, 0, 0, 28);
  fill.setColorAt(0, pressed ? QColor(120, 20, 20) : QColor(220, 60, 50));
  fill.setColorAt(1, pressed ? QColor(80, 10, 10) : QColor(150, 25, 20));
  p.setPen(QPen(QColor(200, 160, 60), 1.5));
  p.setBrush(fill);
  p.drawRoundedRect(QRectF(1.5, 1.5, 32, 24).translated(shift), 8, 8);
  p.setPen(QPen(QColor(255, 240, 220), 3, Qt::SolidLine, Qt::RoundCap));
  const QPointF c = QPointF(17.5, 13.5) + shift;
  p.drawLine(c + QPointF(-5, -5), c + QPointF(5, 5));
  p.drawLine(c + QPointF(-5, 5), c + QPointF(5, -5));
  return img;
}
}  // namespace

int MakeUpdaterPictures(const std::string& folder) {
  const std::string f = folder.empty() || folder.back() == '/' ? folder : folder + "/";
  const bool ok = Save(Background(), f + "fundo.png") &&
                  Save(ExitButton(false), f + "btfim-up.png") &&
                  Save(ExitButton(true), f + "btfim-dw.png");
  return ok ? 0 : 1;
}

}  // namespace kv
