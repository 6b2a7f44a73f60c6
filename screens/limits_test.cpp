// What a surface can hold: drawing at any coordinate stays inside the
// picture, a surface refuses a size beyond its limit, and a picture file
// that declares more pixels than a picture may have is refused before
// anything is allocated for it.
#include <gtest/gtest.h>
#include <zlib.h>

#include <climits>

#include "engine/errors.h"
#include "engine/test_engine.h"
#include "screens/canvas.h"
#include "screens/limits.h"
#include "screens/png.h"

namespace kv {
namespace {

constexpr QRgb kBlue = 0xFF0000FF;

Canvas Filled(int w, int h, QRgb colour) {
  Canvas c;
  c.SetSize(w, h);
  c.brush = colour;
  c.FillAll();
  return c;
}

// A picture of four colours, one per quarter, with magenta in a corner.
Canvas Quarters() {
  Canvas c;
  c.SetSize(6, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x)
      c.image.setPixel(
          x, y, y < 2 ? (x < 3 ? 0xFFFF0000 : 0xFF00FF00) : (x < 3 ? 0xFFFFFF00 : 0xFF00FFFF));
  c.image.setPixel(5, 3, kMagenta);
  c.transparent = true;
  return c;
}

TEST(SurfaceLimits, DrawingAtAnyCoordinateStaysInsideThePicture) {
  const Canvas src = Quarters();
  const int extremes[] = {INT_MIN, INT_MIN + 1,        -kMaxCoordinate - 1, -7,
                          30,      kMaxCoordinate + 1, INT_MAX - 1,         INT_MAX};
  for (int x : extremes)
    for (int y : extremes) {
      SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
      Canvas c = Filled(20, 10, kBlue);
      const QImage before = c.image;
      c.Draw(x, y, src);
      c.TextOut(x, y, "texto");
      c.Line(x, y, x / 2, y);
      c.StretchDraw(QRect(ClampCoordinate(x), ClampCoordinate(y), 3000, 3000), src);
      // Only a place that lands on the picture changes it.
      if (x < -200 || x > 20 || y < -200 || y > 10) {
        EXPECT_EQ(c.image, before);
      }
    }
  // Font sizes of any size give a pixel size a font can have.
  for (int points : {INT_MIN, -1, 0, 1, 16, kMaxFontPoints, INT_MAX}) {
    const int px = PointsToPixels(points);
    EXPECT_GE(px, 1) << points;
    EXPECT_LE(px, kMaxSurfaceSide) << points;
  }
  EXPECT_EQ(PointsToPixels(16), 21);
}

// A stretch whose whole result would be huge is worked out for the part on
// the picture only, and gives exactly what the whole stretch gives there.
TEST(SurfaceLimits, AHugeStretchDrawsWhatTheWholeStretchWouldDraw) {
  const Canvas src = Quarters();
  const QRect cases[] = {{-1000, -700, 2500, 1900}, {-3, -2, 3000, 2000}, {-2990, 5, 3000, 1500}};
  for (const QRect& r : cases) {
    SCOPED_TRACE(r.x());
    ASSERT_GT(static_cast<long long>(r.width()) * r.height(), 1LL << 22);
    Canvas got = Filled(100, 80, kBlue);
    got.StretchDraw(r, src);
    // The whole stretch, drawn by hand.
    Canvas whole;
    whole.image = src.image.scaled(r.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
    whole.transparent = true;
    Canvas want = Filled(100, 80, kBlue);
    want.Draw(r.x(), r.y(), whole);
    EXPECT_EQ(got.image, want.image);
  }
}

TEST(SurfaceLimits, ASurfaceRefusesASizeBeyondItsLimit) {
  const struct {
    int w, h;
    bool refused;
  } cases[] = {
      {kMaxSurfaceSide, 100, false},  {100, kMaxSurfaceSide, false}, {kMaxSurfaceSide + 1, 1, true},
      {1, kMaxSurfaceSide + 1, true}, {kMaxSurfaceSide, 2049, true},  // beyond 64 Mi pixels
      {INT_MAX, INT_MAX, true},       {-5, INT_MAX, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
    Canvas canvas = Filled(3, 2, kBlue);
    try {
      canvas.SetSize(c.w, c.h);
      EXPECT_FALSE(c.refused);
      EXPECT_EQ(canvas.Width(), std::max(0, c.w));
    } catch (const EngineError& e) {
      EXPECT_TRUE(c.refused);
      const std::string size = std::to_string(std::max(0, c.w)) + " x " + std::to_string(c.h);
      EXPECT_NE(std::string(e.what()).find(size), std::string::npos) << e.what();
      EXPECT_EQ(canvas.Width(), 3);  // unchanged
      EXPECT_EQ(canvas.Pixel(2, 1), kBlue);
    }
  }
}

// --- Picture files that declare more than a picture may have -------------

void Chunk(std::string& png, const char* type, const std::string& data) {
  const uint32_t n = static_cast<uint32_t>(data.size());
  png += {static_cast<char>(n >> 24), static_cast<char>(n >> 16), static_cast<char>(n >> 8),
          static_cast<char>(n)};
  std::string body = std::string(type, 4) + data;
  png += body;
  const uint32_t crc = static_cast<uint32_t>(
      crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size())));
  png += {static_cast<char>(crc >> 24), static_cast<char>(crc >> 16), static_cast<char>(crc >> 8),
          static_cast<char>(crc)};
}

std::string Be32(uint32_t v) {
  return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
          static_cast<char>(v)};
}

// The bytes of the rows of an 8-bit RGB picture, each with its filter byte;
// interlaced, the seven passes of its smaller pictures.
uint64_t RowBytes(uint64_t w, uint64_t h, bool interlaced) {
  if (!interlaced) return h * (1 + 3 * w);
  const int passes[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                            {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
  uint64_t total = 0;
  for (const auto& p : passes) {
    const uint64_t cols = w > uint64_t(p[0]) ? (w - p[0] + p[2] - 1) / p[2] : 0;
    const uint64_t rows = h > uint64_t(p[1]) ? (h - p[1] + p[3] - 1) / p[3] : 0;
    if (cols && rows) total += rows * (1 + 3 * cols);
  }
  return total;
}

// An 8-bit RGB PNG of the size given, its rows all black (zlib-compressed,
// so a few bytes stand for any size).
std::string PngOfSize(uint32_t w, uint32_t h, bool interlaced) {
  std::string png = "\x89PNG\r\n\x1a\n";
  Chunk(png, "IHDR",
        Be32(w) + Be32(h) + std::string("\x08\x02\x00\x00", 4) +
            std::string(1, interlaced ? '\x01' : '\x00'));
  // Only a small picture gets its rows; the large ones are refused before.
  const uint64_t rows = RowBytes(w, h, interlaced);
  std::string raw(rows <= 100000 ? rows : 16, '\0');
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  std::string z(size, '\0');
  compress(reinterpret_cast<Bytef*>(z.data()), &size, reinterpret_cast<const Bytef*>(raw.data()),
           static_cast<uLong>(raw.size()));
  z.resize(size);
  Chunk(png, "IDAT", z);
  Chunk(png, "IEND", "");
  return png;
}

TEST(PictureLimits, APngThatDeclaresTooManyPixelsIsRefusedWithTheReadersError) {
  testing::ScratchFolder dir;
  const struct {
    uint32_t w, h;
    bool interlaced, refused;
  } cases[] = {
      {524289, 10241, true, true},  // once 15 GB from a 75-byte file
      {kMaxPictureSide + 1, 1, false, true},
      {1, kMaxPictureSide + 1, false, true},
      {8193, 8192, false, true},  // just over 256 MiB decoded
      {0x7FFFFFFF, 0x7FFFFFFF, false, true},
      {kMaxPictureSide, 1, false, false},
      {3, 2, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
    SaveBytes(dir / "p.png", PngOfSize(c.w, c.h, c.interlaced));
    Canvas bitmap = Filled(2, 2, kBlue);
    try {
      ReadPng(dir / "p.png", bitmap);
      EXPECT_FALSE(c.refused);
      EXPECT_EQ(bitmap.Width(), static_cast<int>(c.w));
      EXPECT_EQ(bitmap.Pixel(0, 0), 0xFF000000u);
    } catch (const EngineError& e) {
      EXPECT_TRUE(c.refused);
      EXPECT_STREQ(e.what(), "Error Reading File!");
      EXPECT_EQ(bitmap.Width(), 2);
    }
  }
  EXPECT_LT(PngOfSize(524289, 10241, true).size(), 100u);
}

}  // namespace
}  // namespace kv
