// The window's Sync(): copying the model to the widgets after a run, when
// nothing changed, and after one more letter on the full-text page.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/defaults.h"
#include "engine/linefile.h"
#include "engine/scratch_folder.h"
#include "screens/test_surfaces.h"
#include "shell/app.h"
#include "world/game.h"

namespace {

// A game in a temporary folder whose script "t" lays out the picture screen,
// writes a message and moves the message box: a typical mode-1 run.
struct Bench {
  Bench(bool withWindow) {
    const std::string& folder = dir.path();
    g.s.programFolder = g.s.gameFolder = folder;
    g.s.gameName = "kelvoria";
    g.s.defs = kv::BuiltinDefs();
    kv::testing::SizeSurfaces(g.d);
    kv::SaveLines(g.s.GamePath("t.scx"), {"setmode= 1", "telacorfnd= 000080", "'Uma sala escura.'",
                                          "defmsg= on,290", "deftela= ,0,0,670,280"});
    if (withWindow) {
      app = std::make_unique<kv::GameApp>(g);
      app->window.show();
    }
  }
  void Run() {
    g.Act([this] { g.RunScript("t"); });
  }
  kv::testing::ScratchFolder dir;
  kv::Game g;
  std::unique_ptr<kv::GameApp> app;
};

void BM_RunWithoutWindow(benchmark::State& state) {
  Bench b(false);
  for (auto _ : state) b.Run();
}
BENCHMARK(BM_RunWithoutWindow)->Unit(benchmark::kMicrosecond);

// The run syncs the window when it ends (and when it switches mode).
void BM_RunWithWindow(benchmark::State& state) {
  Bench b(true);
  for (auto _ : state) b.Run();
}
BENCHMARK(BM_RunWithWindow)->Unit(benchmark::kMicrosecond);

void BM_SyncUnchanged(benchmark::State& state) {
  Bench b(true);
  b.Run();
  for (auto _ : state) b.app->window.Sync();
}
BENCHMARK(BM_SyncUnchanged)->Unit(benchmark::kMicrosecond);

// One letter typed onto a full-text page that already holds 25 lines.
void BM_SyncOneMoreLetter(benchmark::State& state) {
  Bench b(true);
  b.g.s.defs[kv::def::StartMode] = "0";
  kv::SaveLines(b.g.s.GamePath("t.scx"), {"setmode= 0"});
  b.Run();
  std::string page;
  for (int i = 0; i < 25; ++i)
    page += "Voce esta numa sala escura, ha uma porta ao norte e uma janela.\r\n";
  b.g.d.MsgMd0.text = page;
  b.app->window.Sync();
  int column = 0;
  for (auto _ : state) {
    // Lines of 60 letters, as a page of text has them.
    b.g.d.MsgMd0.text += ++column % 60 ? "b" : "\r\n";
    b.app->window.Sync();
  }
}
BENCHMARK(BM_SyncOneMoreLetter)->Unit(benchmark::kMicrosecond);

}  // namespace
