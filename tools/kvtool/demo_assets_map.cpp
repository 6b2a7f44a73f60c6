// The demo game's map and rain pictures: the island without its places
// (PNG), one piece per place that the game adds as the player finds it
// (BMP, magenta around the drawing, which its bottom-left pixel names as the
// colour to leave out), the rain's drops and the mask of the keeper's
// window (BMP: magenta panes, a brown frame, white wall).
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cstdint>
#include <iostream>

#include "tools/kvtool/demo_assets.h"

namespace kv {

namespace {

constexpr QRgb kMag = 0xFFFF00FF;
const QColor kInk(60, 40, 25);
const QColor kFrameBrown(70, 45, 30);

// The keeper's window in the house picture, and its frame's bars.
constexpr int kWinX = 420, kWinY = 50, kWinW = 120, kWinH = 90, kBar = 6;

struct Place {
  const char* file;
  const char* name;
  int x, y;  // the middle of the place on the map
};

// The island's places where the scripts put them ("addmap=" at x - 75,
// y - 40; the marker and the panel's view around x, y).
const Place kPlaces[] = {
    {"mapa-farol.bmp", "Farol", 430, 80}, {"mapa-trilha.bmp", "Trilha", 430, 210},
    {"mapa-vila.bmp", "Vila", 430, 340},  {"mapa-bosque.bmp", "Bosque", 170, 340},
    {"mapa-casa.bmp", "Casa", 690, 340},  {"mapa-praia.bmp", "Praia", 430, 480},
    {"mapa-cais.bmp", "Cais", 690, 480},
};

QImage BaseMap() {
  QImage img(880, 600, QImage::Format_RGB32);
  img.fill(QColor(120, 160, 185));
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  // Waves on the sea.
  p.setPen(QPen(QColor(150, 185, 205), 2));
  for (int y = 12; y < 600; y += 26)
    for (int x = (y / 26 % 2) * 24; x < 880; x += 48) p.drawArc(x, y, 22, 8, 0, 180 * 16);
  // The island.
  QPainterPath island;
  island.moveTo(80, 300);
  island.cubicTo(60, 180, 250, 150, 340, 40);
  island.cubicTo(420, -10, 520, 20, 540, 120);
  island.cubicTo(560, 220, 800, 220, 820, 330);
  island.cubicTo(850, 470, 800, 570, 600, 560);
  island.cubicTo(450, 580, 300, 570, 250, 480);
  island.cubicTo(200, 420, 100, 420, 80, 300);
  p.setPen(QPen(kInk, 3));
  p.setBrush(QColor(232, 214, 170));
  p.drawPath(island);
  // The trails, faint, that join the places.
  p.setPen(QPen(QColor(160, 130, 90), 3, Qt::DashLine));
  p.drawLine(430, 80, 430, 480);
  p.drawLine(170, 340, 690, 340);
  p.drawLine(430, 480, 690, 480);
  // A compass rose and the title.
  p.setPen(QPen(kInk, 2));
  p.setBrush(QColor(200, 60, 40));
  p.drawPolygon(QPolygon({QPoint(90, 500), QPoint(98, 530), QPoint(90, 522), QPoint(82, 530)}));
  QFont f("Liberation Serif");
  f.setPixelSize(16);
  f.setBold(true);
  p.setFont(f);
  p.drawText(QRect(70, 478, 40, 20), Qt::AlignCenter, "N");
  f.setPixelSize(34);
  f.setItalic(true);
  p.setFont(f);
  p.drawText(QRect(600, 20, 260, 50), Qt::AlignCenter, "Kelvoria");
  return img;
}

// A place: a little drawing of it over its name, on magenta.
QImage Piece(const Place& place) {
  QImage img(150, 80, QImage::Format_RGB32);
  img.fill(kMag);
  QPainter p(&img);
  // Sharp edges: a smoothed edge would blend into the magenta around it.
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(QPen(kInk, 2));
  p.setBrush(QColor(250, 240, 210));
  p.drawRoundedRect(15, 50, 120, 26, 6, 6);
  QFont f("Liberation Serif");
  f.setPixelSize(18);
  f.setBold(true);
  p.setFont(f);
  p.drawText(QRect(15, 50, 120, 26), Qt::AlignCenter, QString::fromUtf8(place.name));
  // The drawing above the name, in the ink of the map.
  const std::string name = place.name;
  p.setBrush(QColor(190, 60, 45));
  if (name == "Farol") {
    p.drawPolygon(QPolygon({QPoint(66, 46), QPoint(84, 46), QPoint(79, 8), QPoint(71, 8)}));
    p.setBrush(QColor(250, 220, 90));
    p.drawRect(69, 2, 12, 8);
  } else if (name == "Casa" || name == "Vila") {
    const int houses = name == "Vila" ? 3 : 1;
    for (int i = 0; i < houses; ++i) {
      const int x = 75 - houses * 18 + i * 36;
      p.setBrush(QColor(240, 235, 220));
      p.drawRect(x, 24, 30, 22);
      p.setBrush(QColor(150, 60, 45));
      p.drawPolygon(QPolygon({QPoint(x - 4, 24), QPoint(x + 34, 24), QPoint(x + 15, 8)}));
    }
  } else if (name == "Bosque") {
    p.setBrush(QColor(40, 110, 60));
    for (int x : {45, 75, 105})
      p.drawPolygon(QPolygon({QPoint(x - 14, 44), QPoint(x + 14, 44), QPoint(x, 6)}));
  } else if (name == "Trilha") {
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kInk, 3, Qt::DotLine));
    p.drawPolyline(QPolygon({QPoint(40, 44), QPoint(70, 30), QPoint(80, 18), QPoint(110, 6)}));
  } else if (name == "Praia") {
    p.setBrush(QColor(110, 70, 40));
    p.drawChord(45, 14, 60, 40, 180 * 16, 180 * 16);  // the wreck
  } else if (name == "Cais") {
    p.setBrush(QColor(120, 85, 50));
    p.drawRect(30, 26, 90, 8);
    for (int x = 36; x < 120; x += 20) p.drawRect(x, 34, 4, 12);
  }
  return img;
}

// Streaks of rain on magenta, spread by a fixed sequence so the picture is
// the same at every build.
QImage Drops() {
  QImage img(670, 280, QImage::Format_RGB32);
  img.fill(kMag);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(QPen(QColor(200, 215, 235), 1));
  uint32_t seed = 12345;
  auto next = [&seed](uint32_t m) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 8) % m;
  };
  for (int i = 0; i < 700; ++i) {
    const int x = static_cast<int>(next(670)), y = static_cast<int>(next(280));
    const int len = 8 + static_cast<int>(next(8));
    p.drawLine(x, y, x - 1, y + len);
  }
  return img;
}

// The mask of the house's window: the panes let the rain through, the
// frame stands in front of it, the wall keeps the room dry.
QImage WindowMask() {
  QImage img(670, 280, QImage::Format_RGB32);
  img.fill(Qt::white);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.fillRect(kWinX, kWinY, kWinW, kWinH, QColor(kMag));
  DrawWindowFrame(p);
  return img;
}

bool SaveBmp(const QImage& img, const std::string& path) {
  if (img.save(QString::fromStdString(path), "BMP")) return true;
  std::cerr << "cannot write " << path << "\n";
  return false;
}

}  // namespace

void DrawWindowFrame(QPainter& p) {
  p.setPen(Qt::NoPen);
  p.setBrush(kFrameBrown);
  p.drawRect(kWinX, kWinY, kWinW, kBar);
  p.drawRect(kWinX, kWinY + kWinH - kBar, kWinW, kBar);
  p.drawRect(kWinX, kWinY, kBar, kWinH);
  p.drawRect(kWinX + kWinW - kBar, kWinY, kBar, kWinH);
  p.drawRect(kWinX + (kWinW - kBar) / 2, kWinY, kBar, kWinH);
  p.drawRect(kWinX, kWinY + (kWinH - kBar) / 2, kWinW, kBar);
}

bool MakeMapAndRainAssets(const std::string& folder) {
  bool ok = BaseMap().save(QString::fromStdString(folder + "mapa-base.png"), "PNG");
  if (!ok) std::cerr << "cannot write " << folder << "mapa-base.png\n";
  for (const Place& place : kPlaces) ok &= SaveBmp(Piece(place), folder + place.file);
  ok &= SaveBmp(Drops(), folder + "chuva.bmp");
  ok &= SaveBmp(WindowMask(), folder + "janela.bmp");
  return ok;
}

}  // namespace kv
