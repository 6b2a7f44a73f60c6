// The rain and the map: one rain frame against copying the frame's bytes,
// and one pointer move while dragging a large map, with and without the
// window that shows it; both again shown at scale 1 and at scale 3.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPainter>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/defaults.h"
#include "engine/scratch_folder.h"
#include "screens/test_surfaces.h"
#include "shell/app.h"
#include "world/game.h"
#include "world/map.h"
#include "world/rain.h"

namespace {

// A game in a temporary folder, its picture screen at the size of game
// load, with a rain layer of streaks and the mask of a window.
struct RainBench {
  explicit RainBench(bool masked) {
    const std::string& folder = dir.path();
    g.s.programFolder = g.s.gameFolder = folder;
    g.s.gameName = "kelvoria";
    g.s.defs = kv::BuiltinDefs();
    g.s.mode = kv::ScreenMode::Picture;
    kv::testing::SizeSurfaces(g.d);
    const int kW = g.d.BufTela.Width(), kH = g.d.BufTela.Height();
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) g.d.BufTela.image.setPixel(x, y, qRgb(x % 256, y, 90));
    QImage drops(kW, kH, QImage::Format_RGB32);
    drops.fill(kv::kMagenta);
    for (int i = 0; i < 700; ++i) {
      const int x = (i * 7919) % kW, y = (i * 104729) % (kH - 12);
      for (int k = 0; k < 12; ++k) drops.setPixel(x, y + k, qRgb(200, 215, 235));
    }
    drops.save(QString::fromStdString(folder + "gotas.bmp"), "BMP");
    QImage mask(kW, kH, QImage::Format_RGB32);
    mask.fill(kv::kWhite);
    {
      QPainter p(&mask);
      p.fillRect(420, 50, 120, 90, QColor(0x804020));
      p.fillRect(426, 56, 108, 78, QColor(kv::kMagenta));
    }
    mask.save(QString::fromStdString(folder + "janela.bmp"), "BMP");
    g.Act([this, masked] {
      g.exec.ExecuteLine("chuva= gotas.bmp");
      if (masked) g.exec.ExecuteLine("chuva= mask,janela.bmp");
      g.exec.ExecuteLine("chuva= on");
    });
  }
  kv::testing::ScratchFolder dir;
  kv::Game g;
};

// Arg 0: rain everywhere; 1: through the window's mask.
void BM_RainFrame(benchmark::State& state) {
  RainBench b(state.range(0) != 0);
  if (!b.g.rain.on) state.SkipWithError("the rain did not start");
  for (auto _ : state) {
    kv::RainFrame(b.g);
    benchmark::DoNotOptimize(b.g.d.Tela.pic.image.constBits());
  }
}
BENCHMARK(BM_RainFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The baseline: the frame's bytes copied once.
void BM_CopyFrameBytes(benchmark::State& state) {
  const kv::Display d;
  const size_t pixels = static_cast<size_t>(d.Tela.width) * d.Tela.height;
  std::vector<QRgb> from(pixels, 0xFF102030), to(pixels);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), from.size() * sizeof(QRgb));
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_CopyFrameBytes)->Unit(benchmark::kMicrosecond);

// A 2000 x 2000 map on its page, pressed in its middle; each move goes 5
// pixels one way and then back, so that every move scrolls.
struct DragBench {
  explicit DragBench(bool withWindow) {
    g.s.defs = kv::BuiltinDefs();
    QImage map(2000, 2000, QImage::Format_RGB32);
    for (int y = 0; y < 2000; ++y)
      for (int x = 0; x < 2000; ++x) map.setPixel(x, y, qRgb(x % 256, y % 256, (x ^ y) % 256));
    g.d.MapJog.pic.image = map;
    g.d.MapJog.width = g.d.MapJog.height = 2000;
    g.map.scrollX = g.map.scrollY = 600;
    if (withWindow) {
      app = std::make_unique<kv::GameApp>(g);
      app->window.show();
    }
    g.d.Abok0.activePage = kv::kPageDefault;
    g.Act([this] { kv::ToggleMapPage(g); });
    QApplication::processEvents();
    kv::MapMousePress(g, 1000, 1000);
  }
  void Move() {
    back = !back;
    kv::MapMouseMove(g, back ? 1005 : 995, 1000);
    if (app) QApplication::processEvents();  // the window paints what moved
  }
  kv::Game g;
  std::unique_ptr<kv::GameApp> app;
  bool back = true;
};

// Arg 0: the game's move only; 1: with the window synced and painted.
void BM_MapDragMove(benchmark::State& state) {
  DragBench b(state.range(0) != 0);
  for (auto _ : state) b.Move();
  if (b.g.d.Sbc1.hScroll != 600 && b.g.d.Sbc1.hScroll != 605)
    state.SkipWithError("the map did not scroll");
}
BENCHMARK(BM_MapDragMove)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The window at the scale of the argument (1 or 3), shown on the offscreen
// platform, its picture screen or map page painted after every step.
void ShowAt(kv::GameApp& app, int scale) {
  app.window.show();
  app.window.ShowScaled(scale, false);
  QApplication::processEvents();
}

// A rain frame and the window's repaint of the picture screen; `masked`:
// through the mask of a window, where the rain shows only through its
// panes, and only there do frames differ.
void RainFramesShown(benchmark::State& state, bool masked) {
  RainBench b(masked);
  kv::GameApp app(b.g);
  ShowAt(app, static_cast<int>(state.range(0)));
  if (!b.g.rain.on) state.SkipWithError("the rain did not start");
  for (auto _ : state) {
    kv::RainFrame(b.g);
    QApplication::processEvents();
  }
}

void BM_RainFrameShown(benchmark::State& state) { RainFramesShown(state, false); }
BENCHMARK(BM_RainFrameShown)->Arg(1)->Arg(3)->Unit(benchmark::kMicrosecond);

void BM_MaskedRainFrameShown(benchmark::State& state) { RainFramesShown(state, true); }
BENCHMARK(BM_MaskedRainFrameShown)->Arg(1)->Arg(3)->Unit(benchmark::kMicrosecond);

// A move of the dragged map and the window's repaint of what scrolled.
void BM_MapDragShown(benchmark::State& state) {
  DragBench b(true);
  ShowAt(*b.app, static_cast<int>(state.range(0)));
  for (auto _ : state) b.Move();
  if (b.g.d.Sbc1.hScroll != 600 && b.g.d.Sbc1.hScroll != 605)
    state.SkipWithError("the map did not scroll");
}
BENCHMARK(BM_MapDragShown)->Arg(1)->Arg(3)->Unit(benchmark::kMicrosecond);

// The least any repaint at scale N can write, whoever writes it (this
// process or the display server): the screen pixels that a step changes.
// A map move changes every visible pixel of the map, so its bytes are moved
// once by the move's distance.
void BM_LeastMapMoveWrite(benchmark::State& state) {
  DragBench b(false);
  const size_t n = static_cast<size_t>(state.range(0));
  const size_t w = static_cast<size_t>(b.g.d.Sbc1.width) * n;
  const size_t h = static_cast<size_t>(b.g.d.Sbc1.height) * n;
  std::vector<QRgb> screen(w * h, 0xFF102030);
  const size_t shift = 5 * n;
  for (auto _ : state) {
    std::memmove(screen.data() + shift, screen.data(), (screen.size() - shift) * sizeof(QRgb));
    benchmark::DoNotOptimize(screen.data());
    benchmark::ClobberMemory();
  }
  state.counters["screen_px"] = static_cast<double>(w * h);
}
BENCHMARK(BM_LeastMapMoveWrite)->Arg(1)->Arg(3)->Unit(benchmark::kMicrosecond);

// Each changed pixel's N x N block, N known to the compiler.
template <int N>
void WriteBlocks(const std::vector<std::pair<int, int>>& changed, const QImage& frame, QRgb* screen,
                 size_t stride) {
  for (const auto& [x, y] : changed) {
    const QRgb c = reinterpret_cast<const QRgb*>(frame.constScanLine(y))[x];
    QRgb* row = screen + static_cast<size_t>(y) * N * stride + static_cast<size_t>(x) * N;
    for (int r = 0; r < N; ++r, row += stride)
      for (int k = 0; k < N; ++k) row[k] = c;
  }
}

// A rain frame over the whole screen changes the pixels where streaks were
// and are: at least their N x N blocks are written, with no search for them
// (the pixels that differ between two frames are listed beforehand).
void BM_LeastRainFrameWrite(benchmark::State& state) {
  RainBench b(false);
  const int n = static_cast<int>(state.range(0));
  kv::RainFrame(b.g);
  const QImage before = b.g.d.Tela.pic.image.copy();
  kv::RainFrame(b.g);
  const QImage& after = b.g.d.Tela.pic.image;
  std::vector<std::pair<int, int>> changed;
  for (int y = 0; y < after.height(); ++y)
    for (int x = 0; x < after.width(); ++x)
      if (before.pixel(x, y) != after.pixel(x, y)) changed.emplace_back(x, y);
  const size_t w = static_cast<size_t>(after.width()) * n;
  std::vector<QRgb> screen(w * static_cast<size_t>(after.height()) * n);
  for (auto _ : state) {
    if (n == 3)
      WriteBlocks<3>(changed, after, screen.data(), w);
    else
      WriteBlocks<1>(changed, after, screen.data(), w);
    benchmark::DoNotOptimize(screen.data());
    benchmark::ClobberMemory();
  }
  state.counters["changed_px"] = static_cast<double>(changed.size());
  state.counters["picture_px"] = static_cast<double>(after.width()) * after.height();
}
BENCHMARK(BM_LeastRainFrameWrite)->Arg(1)->Arg(3)->Unit(benchmark::kMicrosecond);

}  // namespace
