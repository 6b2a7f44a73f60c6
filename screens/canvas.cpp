#include "screens/canvas.h"

#include <QPainter>
#include <cstdio>
#include <cstring>
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

#include "engine/strings.h"
#include "screens/limits.h"

namespace kv {

namespace {

// The part of the rectangle (x, y, w, h) that lies on a picture of
// width x height, worked out without overflow for any numbers.
QRect Visible(long long x, long long y, long long w, long long h, int width, int height) {
  const long long left = std::max(0LL, x), top = std::max(0LL, y);
  const long long right = std::min<long long>(width, x + w);
  const long long bottom = std::min<long long>(height, y + h);
  if (right <= left || bottom <= top) return QRect();
  return QRect(static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
               static_cast<int>(bottom - top));
}

// A stretch whose whole result would be larger than this is worked out for
// the visible part only (a script may ask for any size).
constexpr long long kMaxWholeStretch = 1LL << 22;

// Copies a row of pixels, made opaque, leaving out those of the key colour,
// which keep the pixel of `old` (the place pictures of every run go through
// here). `old` may be `out` itself, or the row of a picture still shared
// with another canvas, which is then left as it is.
#if defined(__x86_64__) || defined(__i386__)
// Eight pixels of `in` made opaque, and the eight of `at`.
struct EightPixels {
  __m256i in, at;
};
__attribute__((target("avx2"), always_inline)) inline EightPixels LoadEight(const QRgb* in,
                                                                            const QRgb* at) {
  const __m256i opaque = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
  return {_mm256_or_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(in)), opaque),
          _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at))};
}

__attribute__((target("avx2"))) int KeyedRowAvx2(const QRgb* in, const QRgb* old, QRgb* out, int n,
                                                 QRgb key) {
  const __m256i keys = _mm256_set1_epi32(static_cast<int>(key));
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    const EightPixels p = LoadEight(in + i, old + i);
    const __m256i isKey = _mm256_cmpeq_epi32(p.in, keys);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_blendv_epi8(p.in, p.at, isKey));
  }
  return i;
}

// Whether any pixel of `in` other than the key colour differs from `at`.
__attribute__((target("avx2"))) bool KeyedRowChangesAvx2(const QRgb* in, const QRgb* at, int n,
                                                         QRgb key, int& done) {
  const __m256i keys = _mm256_set1_epi32(static_cast<int>(key));
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    const EightPixels p = LoadEight(in + i, at + i);
    // Equal to the key or to the pixel already there: no change.
    const __m256i same =
        _mm256_or_si256(_mm256_cmpeq_epi32(p.in, keys), _mm256_cmpeq_epi32(p.in, p.at));
    if (_mm256_movemask_epi8(same) != -1) return true;
  }
  done = i;
  return false;
}
const bool kHasAvx2 = __builtin_cpu_supports("avx2");
#endif

void KeyedRow(const QRgb* in, const QRgb* old, QRgb* out, int n, QRgb key) {
  int i = 0;
#if defined(__x86_64__) || defined(__i386__)
  if (kHasAvx2) i = KeyedRowAvx2(in, old, out, n, key);
#endif
  for (; i < n; ++i) {
    const QRgb p = in[i] | 0xFF000000u;
    out[i] = p != key ? p : old[i];
  }
}

bool KeyedRowChanges(const QRgb* in, const QRgb* at, int n, QRgb key) {
  int i = 0;
#if defined(__x86_64__) || defined(__i386__)
  if (kHasAvx2 && KeyedRowChangesAvx2(in, at, n, key, i)) return true;
#endif
  for (; i < n; ++i) {
    const QRgb p = in[i] | 0xFF000000u;
    if (p != key && at[i] != p) return true;
  }
  return false;
}

// A picture is shared with another canvas after a whole copy (see Draw); a
// change to either then needs pixels of its own, which a change of every
// pixel makes without copying the old ones first.
bool Shared(const QImage& image) { return !image.isDetached(); }

}  // namespace

std::string HexColour(QRgb c) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02X%02X%02X", qRed(c), qGreen(c), qBlue(c));
  return buf;
}

void Canvas::SetSize(int w, int h, QRgb fill) {
  w = std::max(0, w);
  h = std::max(0, h);
  CheckSurfaceSize(w, h);
  if (!image.isNull() && image.width() == w && image.height() == h &&
      image.format() == QImage::Format_RGB32)
    return;
  QImage next(w, h, QImage::Format_RGB32);
  fill |= 0xFF000000u;
  if (image.isNull() || w == 0 || h == 0 || image.format() != QImage::Format_RGB32) {
    next.fill(fill);
    if (!image.isNull() && w > 0 && h > 0) {
      QPainter p(&next);
      p.drawImage(0, 0, image);
    }
  } else {
    // Each pixel is written once, the kept ones copied and the new ones
    // filled: a text box grows a canvas of many megabytes.
    const int keptW = std::min(w, image.width()), keptH = std::min(h, image.height());
    for (int y = 0; y < keptH; ++y) {
      QRgb* out = reinterpret_cast<QRgb*>(next.scanLine(y));
      std::memcpy(out, image.constScanLine(y), static_cast<size_t>(keptW) * sizeof(QRgb));
      std::fill(out + keptW, out + w, fill);
    }
    if (h > keptH) {
      // The new rows in one fill of the toolkit's, much faster than a loop.
      QImage rows(next.scanLine(keptH), w, h - keptH, next.bytesPerLine(), QImage::Format_RGB32);
      rows.fill(fill);
    }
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
  if (r.isValid() && r.contains(image.rect())) {
    // Every pixel changes: the old ones are neither copied nor read.
    if (Shared(image)) image = QImage(image.size(), QImage::Format_RGB32);
    image.fill(QColor::fromRgb(brush));
    return;
  }
  QPainter p(&image);
  p.fillRect(r, QColor::fromRgb(brush));
}

void Canvas::Draw(int x, int y, const Canvas& src) {
  if (image.isNull() || src.image.isNull()) return;
  MakeOpaqueFormat();
  if (!src.transparent) {
    if (x == 0 && y == 0 && src.image.size() == image.size() &&
        src.image.format() == QImage::Format_RGB32) {
      // A whole copy (a buffer shown at the end of a run) shares the
      // source's pixels; the first change to either gives it its own.
      image = src.image;
      return;
    }
    QPainter p(&image);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(x, y, src.image.convertToFormat(QImage::Format_RGB32));
    return;
  }
  // Pixels of the transparent colour are left out.
  if (RepeatsLastKeyedDraw(x, y, src)) return;
  const qint64 from = src.image.cacheKey();  // before: `src` may be this canvas
  QImage s = src.image.format() == QImage::Format_RGB32
                 ? src.image
                 : src.image.convertToFormat(QImage::Format_RGB32);
  const QRgb key = src.transparentColour | 0xFF000000;
  // The source rows and columns that land on the picture (64-bit, so that
  // any x and y are safe).
  const QRect on = Visible(x, y, s.width(), s.height(), image.width(), image.height());
  if (on.isEmpty()) return;
  const int x0 = static_cast<int>(on.left() - static_cast<long long>(x));
  const int y0 = static_cast<int>(on.top() - static_cast<long long>(y));
  if (Shared(image)) {
    // The new pixels are made from the shared ones in one pass, instead
    // of copying them all first and then drawing over the copy.
    const QImage old = image;
    QImage next(old.size(), QImage::Format_RGB32);
    const size_t rowBytes = static_cast<size_t>(old.width()) * sizeof(QRgb);
    for (int row = 0; row < old.height(); ++row) {
      const QRgb* was = reinterpret_cast<const QRgb*>(old.constScanLine(row));
      QRgb* out = reinterpret_cast<QRgb*>(next.scanLine(row));
      if (row < on.top() || row > on.bottom()) {
        std::memcpy(out, was, rowBytes);
        continue;
      }
      std::memcpy(out, was, static_cast<size_t>(on.left()) * sizeof(QRgb));
      const QRgb* in = reinterpret_cast<const QRgb*>(s.constScanLine(y0 + row - on.top())) + x0;
      KeyedRow(in, was + on.left(), out + on.left(), on.width(), key);
      const int after = on.right() + 1;
      std::memcpy(out + after, was + after,
                  static_cast<size_t>(old.width() - after) * sizeof(QRgb));
    }
    image = std::move(next);
  } else {
    for (int row = 0; row < on.height(); ++row) {
      const QRgb* in = reinterpret_cast<const QRgb*>(s.constScanLine(y0 + row)) + x0;
      QRgb* out = reinterpret_cast<QRgb*>(image.scanLine(on.top() + row)) + on.left();
      KeyedRow(in, out, out, on.width(), key);
    }
  }
  if (src.image.format() == QImage::Format_RGB32)
    lastKeyedDraw_ = {image.cacheKey(), from, x, y, key};
}

bool Canvas::RepeatsLastKeyedDraw(int x, int y, const Canvas& src) const {
  const KeyedDraw& last = lastKeyedDraw_;
  return !image.isNull() && image.cacheKey() == last.onto && src.image.cacheKey() == last.from &&
         x == last.x && y == last.y && (src.transparentColour | 0xFF000000) == last.key;
}

bool Canvas::DrawChanges(int x, int y, const Canvas& src) const {
  if (image.isNull() || src.image.isNull()) return false;
  if (!src.transparent || image.format() != QImage::Format_RGB32 ||
      src.image.format() != QImage::Format_RGB32)
    return true;
  if (RepeatsLastKeyedDraw(x, y, src)) return false;
  const QRgb key = src.transparentColour | 0xFF000000;
  const QRect on = Visible(x, y, src.Width(), src.Height(), image.width(), image.height());
  const int x0 = static_cast<int>(on.left() - static_cast<long long>(x));
  const int y0 = static_cast<int>(on.top() - static_cast<long long>(y));
  for (int row = 0; row < on.height(); ++row) {
    const QRgb* in = reinterpret_cast<const QRgb*>(src.image.constScanLine(y0 + row)) + x0;
    const QRgb* at = reinterpret_cast<const QRgb*>(image.constScanLine(on.top() + row)) + on.left();
    if (KeyedRowChanges(in, at, on.width(), key)) return true;
  }
  return false;
}

void Canvas::StretchDraw(const QRect& r, const Canvas& src) {
  if (image.isNull() || src.image.isNull() || r.width() <= 0 || r.height() <= 0) return;
  if (r.width() == src.Width() && r.height() == src.Height()) {
    Draw(r.x(), r.y(), src);
    return;
  }
  Canvas scaled;
  scaled.transparent = src.transparent;
  scaled.transparentColour = src.transparentColour;
  if (static_cast<long long>(r.width()) * r.height() <= kMaxWholeStretch) {
    scaled.image = src.image.scaled(r.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
    Draw(r.x(), r.y(), scaled);
    return;
  }
  // A huge stretch: only the part that lands on this picture is scaled, so
  // the work and the memory are bounded by the picture's own size.
  const QRect on = Visible(r.x(), r.y(), r.width(), r.height(), Width(), Height());
  if (on.isEmpty()) return;
  scaled.image = QImage(on.size(), QImage::Format_RGB32);
  scaled.image.fill(kWhite);
  QPainter p(&scaled.image);
  p.setCompositionMode(QPainter::CompositionMode_Source);
  p.setTransform(QTransform::fromScale(static_cast<qreal>(r.width()) / src.Width(),
                                       static_cast<qreal>(r.height()) / src.Height()) *
                 QTransform::fromTranslate(static_cast<qreal>(r.x()) - on.x(),
                                           static_cast<qreal>(r.y()) - on.y()));
  p.drawImage(QPoint(0, 0), src.image.convertToFormat(QImage::Format_RGB32));
  p.end();
  Draw(on.x(), on.y(), scaled);
}

void Canvas::CopyRect(const QRect& dst, const Canvas& src, const QRect& srcRect) {
  if (image.isNull() || src.image.isNull()) return;
  MakeOpaqueFormat();
  if (&src != this && dst.isValid() && dst.size() == srcRect.size() &&
      src.image.format() == QImage::Format_RGB32 && image.rect().contains(dst) &&
      src.image.rect().contains(srcRect)) {
    // Unscaled and wholly inside both pictures: the rows as they are.
    const size_t rowBytes = static_cast<size_t>(dst.width()) * sizeof(QRgb);
    for (int row = 0; row < dst.height(); ++row)
      std::memcpy(reinterpret_cast<QRgb*>(image.scanLine(dst.top() + row)) + dst.left(),
                  reinterpret_cast<const QRgb*>(src.image.constScanLine(srcRect.top() + row)) +
                      srcRect.left(),
                  rowBytes);
    return;
  }
  QPainter p(&image);
  p.setCompositionMode(QPainter::CompositionMode_Source);
  p.drawImage(dst, src.image, srcRect);
}

void Canvas::Line(int x1, int y1, int x2, int y2, int bottom) {
  if (image.isNull() || bottom <= 0) return;
  x1 = ClampCoordinate(x1);
  y1 = ClampCoordinate(y1);
  x2 = ClampCoordinate(x2);
  y2 = ClampCoordinate(y2);
  MakeOpaqueFormat();
  QPainter p(&image);
  if (bottom < Height()) p.setClipRect(QRect(0, 0, Width(), bottom));
  p.setPen(QPen(QColor::fromRgb(pen), 1));
  // The end point is not drawn, as with the usual line-to.
  if (x1 == x2 && y1 == y2) return;
  p.drawLine(x1, y1, x2 - (x2 > x1 ? 1 : x2 < x1 ? -1 : 0), y2 - (y2 > y1 ? 1 : y2 < y1 ? -1 : 0));
}

void Canvas::FrameRect(const QRect& r) {
  if (image.isNull() || r.width() > kMaxCoordinate || r.height() > kMaxCoordinate) return;
  MakeOpaqueFormat();
  if (r.width() >= 2 && r.height() >= 2 && image.rect().contains(r)) {
    // Wholly inside: the four edges, one pixel wide, in the pen colour.
    const QRgb colour = pen | 0xFF000000u;
    QRgb* top = reinterpret_cast<QRgb*>(image.scanLine(r.top())) + r.left();
    QRgb* bottom = reinterpret_cast<QRgb*>(image.scanLine(r.bottom())) + r.left();
    std::fill(top, top + r.width(), colour);
    std::fill(bottom, bottom + r.width(), colour);
    for (int y = r.top() + 1; y < r.bottom(); ++y) {
      QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(y));
      row[r.left()] = row[r.right()] = colour;
    }
    return;
  }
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
