// The PNG reader: every kind of PNG converted and blended onto the bitmap's
// present content, and the texts of its failures.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/errors.h"
#include "engine/test_engine.h"
#include "screens/png.h"

namespace kv {
namespace {

const std::string kFixtures =
    std::string(std::getenv("KV_SOURCE_DIR") ? std::getenv("KV_SOURCE_DIR") : ".") +
    "/world/testgames/pictures/game/";

constexpr QRgb kBlue = 0xFF0000FF;

// Row 0 of a canvas as colour texts.
std::vector<std::string> Row(const Canvas& c) {
  std::vector<std::string> out;
  for (int x = 0; x < c.Width(); ++x) out.push_back(HexColour(c.Pixel(x, 0)));
  return out;
}

TEST(ReadPng, BlendsOntoWhiteAndConvertsEveryKind) {
  struct Case {
    const char* file;
    std::vector<std::string> row;
  } cases[] = {
      // Inverted alpha 0, 128 (over black: 128), 255 (white), 55.
      {"alfa.png", {"000000", "808080", "FFFFFF", "D3855E"}},
      {"entrelacada.png", {"000000", "808080", "FFFFFF", "D3855E", "0000FF"}},
      // Palette with tRNS: the transparent entry comes out white.
      {"paleta.png", {"FF0000", "FFFFFF", "FF00FF"}},
      {"paleta2.png", {"FF00FF", "00FF00", "FF0000", "00FF00", "FF00FF"}},
      {"cinza.png", {"000000", "646464", "FFFFFF"}},
      {"cinza2.png", {"000000", "555555", "AAAAAA", "FFFFFF"}},
      {"cinzalfa.png", {"3C3C3C", "FFFFFF"}},
      {"rgb16.png", {"FF8000", "12569A"}},
      // Grey 64 with alpha 127: inverted 128 over white.
      {"cinza16.png", {"9F9F9F"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    Canvas bitmap;
    ReadPng(kFixtures + c.file, bitmap);
    EXPECT_EQ(bitmap.Height(), 1);
    EXPECT_EQ(Row(bitmap), c.row);
  }
  // Onto a bitmap that already holds a picture, the blend mixes with it.
  Canvas blue;
  blue.SetSize(4, 1);
  blue.brush = kBlue;
  blue.FillAll();
  ReadPng(kFixtures + "alfa.png", blue);
  EXPECT_EQ(Row(blue), (std::vector<std::string>{"000000", "000080", "0000FF", "9C4E5E"}));
}

TEST(ReadPng, BlendsEveryAlphaOfAWidePicture) {
  // Wide rows go through the fast path, their ends through the plain one;
  // both must give the formula's values for every alpha and channel value.
  testing::ScratchFolder dir;
  QImage image(37, 256, QImage::Format_ARGB32);
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 37; ++x)
      image.setPixel(x, y,
                     qRgba((x * 7 + y) % 256, (x * 13 + 2 * y) % 256, (255 - x * 5) % 256, y));
  ASSERT_TRUE(image.save(QString::fromStdString(dir / "largo.png"), "png"));
  Canvas bitmap;
  ReadPng(dir / "largo.png", bitmap);
  ASSERT_EQ(bitmap.Width(), 37);
  int wrong = 0;
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 37; ++x) {
      const QRgb in = image.pixel(x, y);
      const int a = 255 - qAlpha(in);  // the inverted alpha, over white
      auto mix = [a](int v) { return (a * 255 + (255 - a) * v) / 255; };
      if (bitmap.Pixel(x, y) != qRgb(mix(qRed(in)), mix(qGreen(in)), mix(qBlue(in)))) ++wrong;
    }
  EXPECT_EQ(wrong, 0);
}

TEST(ReadPng, FailuresHaveTheirTexts) {
  struct Case {
    const char* file;
    std::string error;
  } cases[] = {
      {"falta.png", "Error Opening File " + kFixtures + "falta.png" + "!"},
      {"cortada.png", "Error Reading File!"},
      {"estragada.png", "Error Reading File!"},
      {"texto.png", "Error Reading File!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    Canvas bitmap;
    try {
      ReadPng(kFixtures + c.file, bitmap);
      ADD_FAILURE() << "no error";
    } catch (const EngineError& e) {
      EXPECT_EQ(e.what(), c.error);
    }
  }
}

}  // namespace
}  // namespace kv
