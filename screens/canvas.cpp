#include "screens/canvas.h"

#include <QFontMetrics>
#include <QPainter>
#include <cstdio>

#include "engine/strings.h"

namespace kv {

int PointsToPixels(int points) {
  // Sizes in points are pixels at 96 dots per inch, rounded (16 pt = 21 px).
  int px = (points * 96 + (points >= 0 ? 36 : -36)) / 72;
  return px < 1 ? 1 : px;
}

QFont ToQFont(const FontSpec& f) {
  QString family = ToQt(f.name);
  // The metric-compatible faces stand in for the Windows fonts of the games.
  if (family.compare("Arial", Qt::CaseInsensitive) == 0) family = "Liberation Sans";
  else if (family.compare("Courier New", Qt::CaseInsensitive) == 0) family = "Liberation Mono";
  else if (family.compare("Times New Roman", Qt::CaseInsensitive) == 0) family = "Liberation Serif";
  QFont font(family);
  font.setPixelSize(PointsToPixels(f.size));
  font.setBold(f.bold);
  font.setItalic(f.italic);
  font.setUnderline(f.underline);
  return font;
}

QString ToQt(const std::string& cp1252) { return QString::fromUtf8(Cp1252ToUtf8(cp1252)); }

std::string FromQt(const QString& s) { return Utf8ToCp1252(s.toUtf8().toStdString()); }

std::string HexColour(QRgb c) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02X%02X%02X", qRed(c), qGreen(c), qBlue(c));
  return buf;
}

void Canvas::SetSize(int w, int h) {
  w = std::max(0, w);
  h = std::max(0, h);
  if (!image.isNull() && image.width() == w && image.height() == h &&
      image.format() == QImage::Format_RGB32)
    return;
  QImage next(w, h, QImage::Format_RGB32);
  next.fill(kWhite);
  if (!image.isNull() && w > 0 && h > 0) {
    QPainter p(&next);
    p.drawImage(0, 0, image);
  }
  image = std::move(next);
}

void Canvas::MakeOpaqueFormat() {
  if (!image.isNull() && image.format() != QImage::Format_RGB32)
    image = image.convertToFormat(QImage::Format_RGB32);
}

void Canvas::FillRect(const QRect& r) {
  if (image.isNull()) return;
  MakeOpaqueFormat();
  QPainter p(&image);
  p.fillRect(r, QColor::fromRgb(brush));
}

void Canvas::Draw(int x, int y, const Canvas& src) {
  if (image.isNull() || src.image.isNull()) return;
  MakeOpaqueFormat();
  if (!src.transparent) {
    QPainter p(&image);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(x, y, src.image.convertToFormat(QImage::Format_RGB32));
    return;
  }
  // Pixels of the transparent colour are left out.
  QImage s = src.image.format() == QImage::Format_RGB32
                 ? src.image
                 : src.image.convertToFormat(QImage::Format_RGB32);
  const QRgb key = src.transparentColour | 0xFF000000;
  const int x0 = std::max(0, -x), y0 = std::max(0, -y);
  const int x1 = std::min(s.width(), image.width() - x);
  const int y1 = std::min(s.height(), image.height() - y);
  for (int sy = y0; sy < y1; ++sy) {
    const QRgb* in = reinterpret_cast<const QRgb*>(s.constScanLine(sy));
    QRgb* out = reinterpret_cast<QRgb*>(image.scanLine(sy + y));
    for (int sx = x0; sx < x1; ++sx)
      if ((in[sx] | 0xFF000000) != key) out[sx + x] = in[sx] | 0xFF000000;
  }
}

void Canvas::StretchDraw(const QRect& r, const Canvas& src) {
  if (image.isNull() || src.image.isNull() || r.width() <= 0 || r.height() <= 0) return;
  if (r.width() == src.Width() && r.height() == src.Height()) {
    Draw(r.x(), r.y(), src);
    return;
  }
  Canvas scaled;
  scaled.image = src.image.scaled(r.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
  scaled.transparent = src.transparent;
  scaled.transparentColour = src.transparentColour;
  Draw(r.x(), r.y(), scaled);
}

void Canvas::CopyRect(const QRect& dst, const Canvas& src, const QRect& srcRect) {
  if (image.isNull() || src.image.isNull()) return;
  MakeOpaqueFormat();
  QPainter p(&image);
  p.setCompositionMode(QPainter::CompositionMode_Source);
  p.drawImage(dst, src.image, srcRect);
}

void Canvas::TextOut(int x, int y, const std::string& text) {
  if (image.isNull() || text.empty()) return;
  MakeOpaqueFormat();
  QPainter p(&image);
  QFont f = ToQFont(font);
  p.setFont(f);
  QFontMetrics fm(f);
  QString t = ToQt(text);
  if (!clearBrush)
    p.fillRect(QRect(x, y, fm.horizontalAdvance(t), fm.height()), QColor::fromRgb(brush));
  p.setPen(QColor::fromRgb(font.colour));
  p.drawText(x, y + fm.ascent(), t);
}

int Canvas::TextWidth(const std::string& text) const {
  return QFontMetrics(ToQFont(font)).horizontalAdvance(ToQt(text));
}

int Canvas::TextHeight(const std::string& text) const {
  (void)text;
  return QFontMetrics(ToQFont(font)).height();
}

void Canvas::Line(int x1, int y1, int x2, int y2) {
  if (image.isNull()) return;
  MakeOpaqueFormat();
  QPainter p(&image);
  p.setPen(QPen(QColor::fromRgb(pen), 1));
  // The end point is not drawn, as with the usual line-to.
  if (x1 == x2 && y1 == y2) return;
  p.drawLine(x1, y1, x2 - (x2 > x1 ? 1 : x2 < x1 ? -1 : 0), y2 - (y2 > y1 ? 1 : y2 < y1 ? -1 : 0));
}

void Canvas::FrameRect(const QRect& r) {
  if (image.isNull()) return;
  MakeOpaqueFormat();
  QPainter p(&image);
  p.setPen(QPen(QColor::fromRgb(pen), 1));
  p.setBrush(Qt::NoBrush);
  p.drawRect(r.adjusted(0, 0, -1, -1));
}

QRgb Canvas::Pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= image.width() || y >= image.height()) return 0;
  return image.pixel(x, y);
}

}  // namespace kv
