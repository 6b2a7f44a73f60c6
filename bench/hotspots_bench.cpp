// Hotspots: the pointer move that runs on every mouse event over a surface,
// and a press and release on a panel button with a pressed picture.
#include <benchmark/benchmark.h>

#include <QImage>

#include "engine/defaults.h"
#include "engine/scratch_folder.h"
#include "screens/test_surfaces.h"
#include "world/game.h"
#include "world/links.h"
#include "world/pointer.h"

namespace {

// A canvas full of hotspots: all 40 slots of its range, overlapping rows.
void BM_PointerMoveFullCanvas(benchmark::State& state) {
  kv::Game g;
  for (int i = 0; i < 40; ++i)
    kv::AddHotspot(g, kv::Surface::Md3, "", "alvo", (i % 8) * 80, (i / 8) * 70, 100, 80, 2, "", "");
  int x = 0;
  for (auto _ : state) {
    kv::MouseMove(g, kv::Surface::Md3, x, 200);
    x = (x + 7) % 650;
    benchmark::DoNotOptimize(g.hot.current);
  }
}
BENCHMARK(BM_PointerMoveFullCanvas);

// Press and release of a panel button with a pressed picture and no target:
// two picture files read and drawn; what the player waits for per click
// before a script starts.
void BM_PanelButtonPressRelease(benchmark::State& state) {
  kv::testing::ScratchFolder dir;
  kv::Game g;
  g.SetProgramPath(dir / "kelvoria");
  g.s.defs = kv::BuiltinDefs();
  for (const char* name : {"botao.bmp", "botao2.bmp"}) {
    QImage img(60, 30, QImage::Format_RGB32);
    img.fill(0xFF336699);
    img.save(QString::fromStdString(g.s.GamePath(name)), "BMP");
  }
  kv::testing::SizeSurfaces(g.d);
  kv::AddHotspot(g, kv::Surface::Fnc, "botao.bmp", "", 10, 10, 60, 30, 2, "botao2.bmp", "");
  for (auto _ : state) {
    g.Act([&g] {
      kv::MousePress(g, kv::Surface::Fnc, 20, 20);
      kv::MouseRelease(g, kv::Surface::Fnc, 20, 20);
    });
  }
}
BENCHMARK(BM_PanelButtonPressRelease)->Unit(benchmark::kMicrosecond);

}  // namespace
