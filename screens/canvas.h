#pragma once
// A picture with the drawing settings of its canvas (fill colour, font, pen,
// transparency), as every picture surface and off-screen buffer has. Plain
// data on QImage; no widgets.
#include <QColor>
#include <QFont>
#include <QImage>
#include <QRect>
#include <QString>
#include <climits>
#include <string>

namespace kv {

// Font name, size in points (pixels at 96 dpi: 16 pt = 21 px), colour, styles.
struct FontSpec {
  std::string name = "Arial";
  int size = 16;
  QRgb colour = qRgb(0, 0, 0);
  bool bold = false, italic = false, underline = false;
  bool operator==(const FontSpec&) const = default;
};

// "Arial" and "Courier New" resolve to their metric-compatible faces.
QFont ToQFont(const FontSpec& f);
int PointsToPixels(int points);

// Conversions at the toolkit boundary (engine text is Windows-1252).
QString ToQt(const std::string& cp1252);
std::string FromQt(const QString& s);

constexpr QRgb kMagenta = 0xFFFF00FF;
constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kBlack = 0xFF000000;

// "RRGGBB" of a pixel, as the headless player prints it.
std::string HexColour(QRgb c);

class Canvas {
 public:
  QImage image;  // always Format_RGB32 once it has a size ("24 bits per pixel")
  QRgb brush = kWhite;
  bool clearBrush = false;  // clear fill style: text is drawn without background
  FontSpec font;
  QRgb pen = kBlack;
  bool transparent = false;
  QRgb transparentColour = kMagenta;

  int Width() const { return image.width(); }
  int Height() const { return image.height(); }
  bool Empty() const { return image.isNull(); }
  // Gives the picture a size; kept content stays at the top left and new
  // pixels are white (or `fill`).
  void SetSize(int w, int h, QRgb fill = kWhite);
  void Clear() { image = QImage(); }
  // Makes the picture 24 bits per pixel (RGB32 here); a no-op when it is.
  void MakeOpaqueFormat();

  void FillRect(const QRect& r);  // with the brush
  void FillAll() { FillRect(QRect(0, 0, Width(), Height())); }
  // Draws `src` at x, y; pixels of its transparent colour are left out when
  // it is marked transparent.
  void Draw(int x, int y, const Canvas& src);
  // Whether Draw(x, y, src) would change any pixel (true when it cannot
  // tell cheaply: a source without a transparent colour, another format).
  bool DrawChanges(int x, int y, const Canvas& src) const;
  void StretchDraw(const QRect& r, const Canvas& src);
  void CopyRect(const QRect& dst, const Canvas& src, const QRect& srcRect);
  // Text and lines draw nothing at or below the row `bottom`.
  void TextOut(int x, int y, const std::string& text, int bottom = INT_MAX);
  int TextWidth(const std::string& text) const;
  int TextHeight(const std::string& text) const;
  void Line(int x1, int y1, int x2, int y2, int bottom = INT_MAX);  // pen colour, one pixel
  void FrameRect(const QRect& r);                                   // outline with the pen
  QRgb Pixel(int x, int y) const;

 private:
  // The last keyed draw and the picture it left (toolkit cache keys, which
  // change with every change of the pixels): drawing the same source at
  // the same place again onto that picture changes nothing, so a place's
  // picture drawn at every run costs nothing while it stays.
  struct KeyedDraw {
    qint64 onto = 0, from = 0;
    int x = 0, y = 0;
    QRgb key = 0;
  };
  KeyedDraw lastKeyedDraw_;
  bool RepeatsLastKeyedDraw(int x, int y, const Canvas& src) const;
};

}  // namespace kv
