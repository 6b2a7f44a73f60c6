// Text on canvases: fonts, widths and drawing. A run draws the same few
// labels in the same few fonts again and again (the panel's exits and
// links), so the fonts are kept with their metrics, the widths of the texts
// measured in them, and the pixels of texts drawn onto a plain colour.
#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cstring>
#include <list>
#include <unordered_map>

#include "engine/strings.h"
#include "screens/canvas.h"
#include "screens/limits.h"

namespace kv {

int PointsToPixels(int points) {
  // Sizes in points are pixels at 96 dots per inch, rounded (16 pt = 21 px).
  const long long pt = ClampFontPoints(points);
  const long long px = (pt * 96 + (pt >= 0 ? 36 : -36)) / 72;
  return px < 1 ? 1 : static_cast<int>(px);
}

QFont ToQFont(const FontSpec& f) {
  QString family = ToQt(f.name);
  // The metric-compatible faces stand in for the Windows fonts of the games.
  if (family.compare("Arial", Qt::CaseInsensitive) == 0)
    family = "Liberation Sans";
  else if (family.compare("Courier New", Qt::CaseInsensitive) == 0)
    family = "Liberation Mono";
  else if (family.compare("Times New Roman", Qt::CaseInsensitive) == 0)
    family = "Liberation Serif";
  QFont font(family);
  font.setPixelSize(PointsToPixels(f.size));
  font.setBold(f.bold);
  font.setItalic(f.italic);
  font.setUnderline(f.underline);
  return font;
}

QString ToQt(const std::string& cp1252) { return QString::fromUtf8(Cp1252ToUtf8(cp1252)); }

std::string FromQt(const QString& s) { return Utf8ToCp1252(s.toUtf8().toStdString()); }

namespace {

// What is kept of one text in one font.
struct KeptText {
  int width = 0;
  // The rectangle around everything drawing the text may touch, relative
  // to where it is drawn (its top left), made once it is first drawn.
  QRect area;
  // The text drawn onto a plain colour, by that colour (a few at most).
  std::vector<std::pair<QRgb, QImage>> pictures;
};

struct FontInUse {
  explicit FontInUse(const FontSpec& s) : spec(s), font(ToQFont(s)), metrics(font) {}
  FontSpec spec;
  QFont font;
  QFontMetrics metrics;
  std::unordered_map<std::string, KeptText> texts;

  KeptText& Text(const std::string& text) {
    if (auto it = texts.find(text); it != texts.end()) return it->second;
    // Bounded: a game that measures endless new texts starts again.
    if (texts.size() >= 4096) texts.clear();
    KeptText& k = texts[text];
    k.width = metrics.horizontalAdvance(ToQt(text));
    return k;
  }
};

// The fonts drawn with lately, the latest first. Kept for the life of the
// program (never destroyed, so never after the toolkit's own fonts are
// gone); only the user-interface thread draws.
FontInUse& FontOf(const FontSpec& f) {
  static auto* fonts = new std::list<FontInUse>;
  for (auto it = fonts->begin(); it != fonts->end(); ++it) {
    if (!(it->spec == f)) continue;
    if (it != fonts->begin()) fonts->splice(fonts->begin(), *fonts, it);
    return fonts->front();
  }
  if (fonts->size() >= 8) fonts->pop_back();
  fonts->emplace_front(f);
  return fonts->front();
}

// Whether every pixel of `r` (inside the picture) has the colour `c`.
bool AllOfColour(const QImage& image, const QRect& r, QRgb c) {
  for (int y = r.top(); y <= r.bottom(); ++y) {
    const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y)) + r.left();
    if (!std::all_of(row, row + r.width(), [c](QRgb p) { return p == c; })) return false;
  }
  return true;
}

// Draws a text without background as the painter does, from the pixels kept
// of it when everything it may touch is one plain colour (a text drawn at
// whole pixels leaves the same pixels wherever it lies on that colour).
// False when it cannot: the caller draws it.
bool DrawKeptText(QImage& image, FontInUse& f, int x, int y, const std::string& text) {
  KeptText& k = f.Text(text);
  if (k.area.isNull()) {
    const QRect ink = f.metrics.boundingRect(ToQt(text)).translated(0, f.metrics.ascent());
    const QRect box(0, 0, std::max(k.width, 1), f.metrics.height());
    k.area = ink.united(box).adjusted(-2, -2, 2, 2);
  }
  const QRect at = k.area.translated(x, y);
  if (!image.rect().contains(at)) return false;
  const QRgb plain = image.pixel(at.topLeft());
  if (!AllOfColour(image, at, plain)) return false;

  auto kept = std::find_if(k.pictures.begin(), k.pictures.end(),
                           [plain](const auto& p) { return p.first == plain; });
  if (kept == k.pictures.end()) {
    if (k.pictures.size() >= 4) k.pictures.erase(k.pictures.begin());
    QImage pixels(k.area.size(), QImage::Format_RGB32);
    pixels.fill(plain);
    QPainter p(&pixels);
    p.setFont(f.font);
    p.setPen(QColor::fromRgb(f.spec.colour));
    p.drawText(-k.area.left(), -k.area.top() + f.metrics.ascent(), ToQt(text));
    p.end();
    k.pictures.emplace_back(plain, std::move(pixels));
    kept = k.pictures.end() - 1;
  }
  const QImage& pixels = kept->second;
  const size_t rowBytes = static_cast<size_t>(at.width()) * sizeof(QRgb);
  for (int row = 0; row < at.height(); ++row)
    std::memcpy(reinterpret_cast<QRgb*>(image.scanLine(at.top() + row)) + at.left(),
                pixels.constScanLine(row), rowBytes);
  return true;
}

}  // namespace

void Canvas::TextOut(int x, int y, const std::string& text, int bottom) {
  if (image.isNull() || text.empty() || bottom <= 0) return;
  x = ClampCoordinate(x);
  y = ClampCoordinate(y);
  MakeOpaqueFormat();
  FontInUse& f = FontOf(font);
  if (clearBrush && bottom >= Height() && DrawKeptText(image, f, x, y, text)) return;
  const QFontMetrics& fm = f.metrics;
  QPainter p(&image);
  if (bottom < Height()) p.setClipRect(QRect(0, 0, Width(), bottom));
  p.setFont(f.font);
  QString t = ToQt(text);
  if (!clearBrush)
    p.fillRect(QRect(x, y, std::min(f.Text(text).width, kMaxCoordinate), fm.height()),
               QColor::fromRgb(brush));
  p.setPen(QColor::fromRgb(font.colour));
  p.drawText(x, y + fm.ascent(), t);
}

int Canvas::TextWidth(const std::string& text) const { return FontOf(font).Text(text).width; }

int Canvas::TextHeight(const std::string& text) const {
  (void)text;
  return FontOf(font).metrics.height();
}

}  // namespace kv
