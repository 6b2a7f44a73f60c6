// "cinza=" and GreyEffect: turning a rectangle of a surface grey, or tinting
// it towards a colour.
#include <algorithm>

#include "screens/pictures.h"
#include "world/game.h"

namespace kv {

namespace {

// 0.3 R + 0.59 G + 0.11 B in hundredths, rounded to the nearest whole number
// with halves going to the even neighbour (exact: no floating point).
inline int GreyOf(QRgb p) {
  const int sum = 30 * qRed(p) + 59 * qGreen(p) + 11 * qBlue(p);
  int q = sum / 100;
  const int rest = sum - q * 100;
  if (rest > 50 || (rest == 50 && (q & 1))) ++q;
  return q;
}

// The picture the effect works on: the buffer behind a surface, or its own.
Canvas* EffectCanvas(Game& g, Control& surface) {
  Display& d = g.d;
  if (&surface == &d.Tela) return g.s.mode == "1" ? &d.BufTela : &d.Tela.pic;
  if (&surface == &d.TelCmd) return &d.BufFunc;
  return &surface.pic;
}

// A colour text read as a plain hexadecimal number; 0 when it is none (or
// does not fit 32 bits). Eight digits can give a negative number.
int HexNumber(const std::string& text) {
  if (text.empty() || text.size() > 8) return 0;
  unsigned v = 0;
  for (char ch : text) {
    int digit;
    if (ch >= '0' && ch <= '9') digit = ch - '0';
    else if (ch >= 'a' && ch <= 'f') digit = ch - 'a' + 10;
    else if (ch >= 'A' && ch <= 'F') digit = ch - 'A' + 10;
    else return 0;
    v = v * 16 + static_cast<unsigned>(digit);
  }
  return static_cast<int>(v);
}

}  // namespace

void GreyEffect(Game& g, int colour, int x, int y, int w, int h, int level, Control& surface) {
  if (w == 0) w = surface.width;
  if (h == 0) h = surface.height;
  Canvas* canvas = EffectCanvas(g, surface);
  if (colour < 0 || canvas->Empty()) return;
  canvas->MakeOpaqueFormat();

  // Working in place on the part of the rectangle inside the picture gives
  // what copying it out and back would: the rest is lost either way.
  const QRect area = QRect(x, y, w, h).intersected(QRect(0, 0, canvas->Width(), canvas->Height()));
  if (area.isEmpty()) return;
  QImage& image = canvas->image;

  if (colour == 0) {
    for (int row = area.top(); row <= area.bottom(); ++row) {
      QRgb* p = reinterpret_cast<QRgb*>(image.scanLine(row)) + area.left();
      for (int i = 0; i < area.width(); ++i) {
        const int v = std::clamp(GreyOf(p[i]) + level, 0, 255);
        p[i] = qRgb(v, v, v);
      }
    }
    return;
  }

  const int limit[3] = {colour / 65536, colour % 65536 / 256, colour % 256};
  // A channel is held inside limit - level ... limit; the table does it once
  // per value instead of once per pixel.
  unsigned char table[3][256];
  for (int ch = 0; ch < 3; ++ch)
    for (int v = 0; v < 256; ++v) {
      int c = std::min(v, limit[ch]);
      if (level > 0 && c < limit[ch] - level) c = limit[ch] - level;
      table[ch][v] = static_cast<unsigned char>(std::clamp(c, 0, 255));
    }
  for (int row = area.top(); row <= area.bottom(); ++row) {
    QRgb* p = reinterpret_cast<QRgb*>(image.scanLine(row)) + area.left();
    for (int i = 0; i < area.width(); ++i)
      p[i] = qRgb(table[0][qRed(p[i])], table[1][qGreen(p[i])], table[2][qBlue(p[i])]);
  }
}

// "cinza=": surface, colour, level, x, y, width, height.
void GreyCommand(Call& c) {
  Game& g = G(c);
  Display& d = g.d;
  const std::string& surface = c.A(1);
  int level = c.IntOr(3, 0), x = c.IntOr(4, 0), y = c.IntOr(5, 0);
  int colour = HexNumber(c.Empty(2) ? g.s.text.background : c.A(2));

  Control* target = nullptr;
  int width = 0, height = 0;  // for the fall-backs of width and height
  if (surface == "tel" && g.s.mode == "1") {
    target = &d.Tela;
    width = d.BufTela.Width(), height = d.BufTela.Height();
  } else if (surface == "tel" && g.s.mode == "3") {
    // In mode 3 the visible picture is the canvas, so that is what turns grey.
    target = &d.TelMod3;
    width = d.TelMod3.width, height = d.TelMod3.height;
  } else if (surface == "fnc") {
    target = &d.TelCmd;
    width = d.BufFunc.Width(), height = d.BufFunc.Height();
  } else if (surface == "pan") {
    target = &d.Imp;
    width = d.Imp.pic.Width(), height = d.Imp.pic.Height();
  }
  if (!target) return;

  int w = c.Empty(6) ? 0 : c.IntOr(6, width - x);
  int h = c.Empty(7) ? 0 : c.IntOr(7, height - y);
  GreyEffect(g, colour, x, y, w, h, level, *target);
  if (target == &d.Imp) g.view()->Sync();
}

}  // namespace kv
