// What a command costs while the game is played, and what must not grow
// with the game or the session: a typed command of the demo game against
// one save of its register file, a jump in scripts of 1,000 and 10,000
// lines, text boxes of 1,000 and 4,000 words, and a run that logs a missing
// picture, at the start and after 4,000 such runs. Figures: bench/README.md.
//
// The folders are made in KV_BENCH_DIR (or the current folder): on the
// ordinary disk the saves pay for their syncs, on tmpfs only the work.
#include <benchmark/benchmark.h>
#include <filesystem>
#include <string>

#include "bench/demo_game.h"
#include "engine/defaults.h"
#include "engine/linefile.h"
#include "engine/scratch_folder.h"
#include "screens/test_surfaces.h"
#include "world/game.h"
#include "world/gamesession.h"
#include "world/parser.h"
#include "world/text.h"

namespace {

using kv::bench::DemoGame;

void BM_TypedCommandOfTheDemoGame(benchmark::State& state) {
  DemoGame demo(state);
  if (!demo.ok) return;
  for (auto _ : state) demo.Submit("OLHAR");
  if (!demo.g.reportedErrors.empty()) state.SkipWithError(demo.g.reportedErrors[0].c_str());
}
BENCHMARK(BM_TypedCommandOfTheDemoGame)->Unit(benchmark::kMicrosecond);

// The baseline: one atomic save of the same register file, with one
// register changed, as a command changes it.
void BM_SaveTheRegisterFileAlone(benchmark::State& state) {
  DemoGame demo(state);
  if (!demo.ok) return;
  long long n = 0;
  for (auto _ : state) {
    demo.g.s.regs[205] = kv::IntText(++n);
    demo.g.SaveRegisters();
  }
}
BENCHMARK(BM_SaveTheRegisterFileAlone)->Unit(benchmark::kMicrosecond);

// The two above side by side: a command and a save alternate (in turns
// which comes first), each timed on its own, so that both meet the disk in
// the same state; the ratio of their times is the figure to compare.
void BM_TypedCommandAgainstASave(benchmark::State& state) {
  DemoGame demo(state);
  if (!demo.ok) return;
  kv::bench::TimeInTurns(
      state, "command_us", [&] { demo.Submit("OLHAR"); }, "save_us",
      [&] { demo.SaveAChangedRegister(); });
  if (!demo.g.reportedErrors.empty()) state.SkipWithError(demo.g.reportedErrors[0].c_str());
}
BENCHMARK(BM_TypedCommandAgainstASave)->Unit(benchmark::kMicrosecond);

// A script of `lines` lines with a label every ten lines and a jump to the
// next label at the end of each ten; nothing is saved.
void BM_ScriptWithAJumpEveryTenLines(benchmark::State& state) {
  kv::testing::BenchFolder dir;
  kv::Game g;
  g.SetProgramPath(dir.path() + "kelvoria");
  g.s.defs = kv::BuiltinDefs();
  kv::Lines script;
  const int blocks = static_cast<int>(state.range(0)) / 10;
  for (int b = 0; b < blocks; ++b) {
    script.push_back(":l" + std::to_string(b));
    for (int i = 0; i < 8; ++i) script.push_back("setpos= sala" + std::to_string(i));
    script.push_back("goto l" + std::to_string(b + 1));
  }
  kv::SaveLines(dir.path() + "saltos.scx", script);
  g.Act([&] { g.RunScript("saltos"); });  // the files as the game leaves them
  for (auto _ : state) g.Act([&] { g.RunScript("saltos"); });
  if (!g.reportedErrors.empty()) state.SkipWithError(g.reportedErrors[0].c_str());
}
BENCHMARK(BM_ScriptWithAJumpEveryTenLines)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// A text box of `words` words on the mode-3 canvas, which grows with it.
void BM_TextBoxOfWords(benchmark::State& state) {
  kv::Game g;
  g.s.defs = kv::BuiltinDefs();
  std::string text;
  for (int i = 0; i < state.range(0); ++i) text += i % 7 ? "palavra " : "outra ";
  // The canvas as designed, before the box grows it.
  const int frameWidth = g.d.TelMod3.width, frameHeight = g.d.TelMod3.height;
  for (auto _ : state) {
    g.d.TelMod3.width = frameWidth;
    g.d.TelMod3.height = frameHeight;
    g.d.TelMod3.pic.Clear();
    kv::testing::SizeCanvas(g.d);
    g.s.text.y = 0;
    kv::DrawTextBox(g, text, "", "", "0", 0, 0, 640, 0, 16, kv::Surface::Md3);
  }
  state.counters["height"] = g.d.TelMod3.height;
}
BENCHMARK(BM_TextBoxOfWords)->Arg(1000)->Arg(4000)->Unit(benchmark::kMicrosecond);

// A run whose script names a picture that is missing (logged at every run),
// measured at the start and after `runs` such runs.
void BM_RunWithAMissingPicture(benchmark::State& state) {
  kv::testing::BenchFolder dir;
  kv::Game g;
  g.SetProgramPath(dir.path() + "kelvoria");
  g.s.defs = kv::BuiltinDefs();
  kv::testing::SizeSurfaces(g.d);
  kv::SaveLines(dir.path() + "sala.scx", {"setmode= 1", "telpos= falta.jpg", "'Uma sala.'"});
  for (int i = 0; i < state.range(0); ++i) g.Act([&] { g.RunScript("sala"); });
  for (auto _ : state) g.Act([&] { g.RunScript("sala"); });
  state.counters["log lines"] = static_cast<double>(g.debugLines.size());
}
BENCHMARK(BM_RunWithAMissingPicture)
    ->Arg(0)
    ->Arg(4000)
    ->Iterations(200)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
