// Pictures: ReadPng against the toolkit's own PNG loading of the same file,
// and GreyEffect over the picture screen against copying the same bytes.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QImageReader>
#include <cstring>

#include "engine/scratch_folder.h"
#include "screens/png.h"
#include "world/game.h"
#include "world/pictures.h"

namespace kv {
namespace {

// A 670 x 280 picture with colour gradients and an alpha channel that runs
// from opaque to transparent, written as an RGBA PNG.
struct PictureFile {
  testing::ScratchFolder dir;
  std::string path;
  PictureFile() {
    QImage image(670, 280, QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
      QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(y));
      for (int x = 0; x < image.width(); ++x)
        row[x] = qRgba(x % 256, y % 256, (x * y) % 256, (x + y) % 256);
    }
    path = dir / "tela.png";
    image.save(QString::fromStdString(path), "png");
  }
};

PictureFile& File() {
  static PictureFile f;
  return f;
}

void BM_ReadPng(benchmark::State& state) {
  const std::string& path = File().path;
  for (auto _ : state) {
    Canvas bitmap;
    ReadPng(path, bitmap);
    benchmark::DoNotOptimize(bitmap.image.constBits());
  }
}
BENCHMARK(BM_ReadPng)->Unit(benchmark::kMicrosecond);

void BM_ToolkitPngLoad(benchmark::State& state) {
  const QString path = QString::fromStdString(File().path);
  for (auto _ : state) {
    QImageReader reader(path, "png");
    QImage image = reader.read();
    benchmark::DoNotOptimize(image.constBits());
  }
}
BENCHMARK(BM_ToolkitPngLoad)->Unit(benchmark::kMicrosecond);

// The picture screen's buffer at its size, filled with the picture.
struct Screen {
  Game g;
  Screen() {
    g.s.mode = ScreenMode::Picture;
    Canvas bitmap;
    ReadPng(File().path, bitmap);
    g.d.BufTela = bitmap;
  }
};

void BM_GreyEffect(benchmark::State& state) {
  Screen screen;
  const int colour = static_cast<int>(state.range(0));
  for (auto _ : state) {
    GreyEffect(colour, 0, 0, 0, 0, 20, screen.g.d.Tela, screen.g.d.BufTela);
    benchmark::DoNotOptimize(screen.g.d.BufTela.image.constBits());
  }
}
BENCHMARK(BM_GreyEffect)->Arg(0)->Arg(0xFF8040)->Unit(benchmark::kMicrosecond);

void BM_CopyScreenBytes(benchmark::State& state) {
  Screen screen;
  QImage copy = screen.g.d.BufTela.image.copy();
  const size_t bytes = static_cast<size_t>(copy.sizeInBytes());
  for (auto _ : state) {
    std::memcpy(copy.bits(), screen.g.d.BufTela.image.constBits(), bytes);
    benchmark::DoNotOptimize(copy.constBits());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_CopyScreenBytes)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kv
