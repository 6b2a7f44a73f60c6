// A long quoted text in the message box (mode "1") with the window shown: a
// run that writes it, and the window laying it out. Its cost must grow in
// step with the text's length, for a text of words and for one long word.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/defaults.h"
#include "engine/linefile.h"
#include "engine/scratch_folder.h"
#include "screens/test_surfaces.h"
#include "shell/app.h"
#include "world/game.h"

namespace {

void QuotedText(benchmark::State& state, const std::string& unit) {
  kv::testing::ScratchFolder dir;
  kv::Game g;
  g.s.programFolder = g.s.gameFolder = dir.path();
  g.s.gameName = "kelvoria";
  g.s.defs = kv::BuiltinDefs();
  g.s.defs[kv::def::MsgShown] = "*";
  kv::testing::SizeSurfaces(g.d);
  std::string text;
  while (text.size() < static_cast<size_t>(state.range(0))) text += unit;
  kv::SaveLines(g.s.GamePath("q.scx"), {"setmode= 1", "'" + text + "'"});
  kv::GameApp app(g);
  app.window.show();
  for (auto _ : state) g.Act([&g] { g.RunScript("q"); });
  state.SetBytesProcessed(state.iterations() * state.range(0));
}

// One word of letters only, as long as the text.
void BM_QuotedTextOneWord(benchmark::State& state) { QuotedText(state, "x"); }
BENCHMARK(BM_QuotedTextOneWord)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// Words of seven letters and a blank.
void BM_QuotedTextWords(benchmark::State& state) { QuotedText(state, "palavra "); }
BENCHMARK(BM_QuotedTextWords)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
