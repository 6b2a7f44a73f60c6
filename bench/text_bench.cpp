// Text boxes: drawing a long text with links, and a whole script run that
// switches to the canvas and writes a page, against drawing that page alone.
#include <benchmark/benchmark.h>

#include "engine/defaults.h"
#include "engine/linefile.h"
#include "engine/scratch_folder.h"
#include "screens/test_surfaces.h"
#include "world/game.h"
#include "world/text.h"

namespace {

// About two hundred words of Portuguese prose with five links in it.
std::string PageText() {
  static const char* kWords[] = {"A",  "sala",  "\xE9",   "escura", "e", "fria,", "com", "paredes",
                                 "de", "pedra", "antiga", "onde",   "a", "luz",   "mal", "chega."};
  std::string t;
  for (int i = 0; i < 195; ++i) {
    t += kWords[i % 16];
    t += ' ';
    if (i % 40 == 20) t += "@porta velha|porta" + std::to_string(i) + "| ";
  }
  return t;
}

void SetUpCanvas(kv::Game& g) {
  g.s.defs = kv::BuiltinDefs();
  kv::testing::SizeCanvas(g.d, 0xFF219439);
}

void BM_DrawTextBox200Words5Links(benchmark::State& state) {
  kv::Game g;
  SetUpCanvas(g);
  const std::string text = PageText();
  for (auto _ : state) {
    g.s.text.y = 0;
    kv::DrawTextBox(g, text, "", "", "0", 0, 0, 640, 0, 16, kv::Surface::Md3);
  }
  state.counters["lines"] = g.s.text.y / 24;
}
BENCHMARK(BM_DrawTextBox200Words5Links)->Unit(benchmark::kMicrosecond);

// A whole run: mode switch to the canvas, the page as quoted text, then
// drawn with "boxtexto=", and the run's finishing steps (saves included).
void BM_RunScriptSwitchModeAndWritePage(benchmark::State& state) {
  kv::testing::ScratchFolder dir;
  kv::Game g;
  g.SetProgramPath(dir / "kelvoria");
  g.s.defs = kv::BuiltinDefs();
  g.s.gameName = "kelvoria";
  kv::SaveLines(g.s.GamePath("pagina.scx"), {"setmode= 3", "cleartxt", "postxt= 0,0",
                                             "'" + PageText() + "'", "boxtexto= $,0,0,640"});
  SetUpCanvas(g);
  g.s.mode = kv::ScreenMode::Canvas;
  for (auto _ : state) g.RunScript("pagina");
  if (!g.reportedErrors.empty()) state.SkipWithError(g.reportedErrors.front().c_str());
}
BENCHMARK(BM_RunScriptSwitchModeAndWritePage)->Unit(benchmark::kMicrosecond);

// The fixed cost of any run in mode "3": a script of one comment line, with
// the same preparation and finishing steps.
void BM_RunScriptEmpty(benchmark::State& state) {
  kv::testing::ScratchFolder dir;
  kv::Game g;
  g.SetProgramPath(dir / "kelvoria");
  g.s.defs = kv::BuiltinDefs();
  g.s.gameName = "kelvoria";
  kv::SaveLines(g.s.GamePath("vazio.scx"), {"/ nada"});
  SetUpCanvas(g);
  g.s.mode = kv::ScreenMode::Canvas;
  for (auto _ : state) g.RunScript("vazio");
  if (!g.reportedErrors.empty()) state.SkipWithError(g.reportedErrors.front().c_str());
}
BENCHMARK(BM_RunScriptEmpty)->Unit(benchmark::kMicrosecond);

}  // namespace
