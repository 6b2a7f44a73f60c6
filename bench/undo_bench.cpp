// What undo costs while the demo game is played: a typed command with undo
// on against the same command with undo off, both on the disk of the same
// run, and the disk that 100 undo steps of the demo take. Figures:
// bench/README.md.
// The folders are made as bench/demo_game.h says.
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>
#include <vector>

#include "bench/demo_game.h"
#include "engine/linefile.h"
#include "engine/strings.h"

namespace {

using kv::bench::DemoGame;

// Two copies of the demo, undo on (the default depth) and off, the session
// record off in both; "OLHAR" typed into each in turns (which comes first
// alternates), each command timed on its own, so that both meet the disk
// in the same state. `ratio` is the command with undo over the one without.
void BM_TypedCommandUndoOnAgainstOff(benchmark::State& state) {
  DemoGame on(state, "record = off");
  DemoGame off(state, "record = off\nundo_depth = 0");
  if (!on.ok || !off.ok) return;
  kv::bench::TimeInTurns(
      state, "on_us", [&] { on.Type("OLHAR"); }, "off_us", [&] { off.Type("OLHAR"); });
  for (DemoGame* d : {&on, &off})
    if (!d->g.reportedErrors.empty()) state.SkipWithError(d->g.reportedErrors[0].c_str());
}
BENCHMARK(BM_TypedCommandUndoOnAgainstOff)->Unit(benchmark::kMicrosecond);

// The goal of a command on disk, with undo on: "OLHAR" typed as a player's
// action (so it takes its undo step) against one atomic save of the same
// register file with one register changed, in turns, each timed on its own,
// as BM_TypedCommandAgainstASave does it without undo. `ratio` is the
// command over the save.
void BM_TypedCommandUndoOnAgainstASave(benchmark::State& state) {
  DemoGame on(state, "record = off");
  if (!on.ok) return;
  kv::bench::TimeInTurns(
      state, "command_us", [&] { on.Type("OLHAR"); }, "save_us",
      [&] { on.SaveAChangedRegister(); });
  state.counters["steps"] = static_cast<double>(on.g.undo.ring.UndoSteps());
  if (!on.g.reportedErrors.empty()) state.SkipWithError(on.g.reportedErrors[0].c_str());
}
BENCHMARK(BM_TypedCommandUndoOnAgainstASave)->Unit(benchmark::kMicrosecond);

// The disk of ".kvundo/" after 100 steps of the demo: the typed commands of
// its walkthrough (moves, objects taken, the diary's web page, the map
// growing) played over and over from a new game until 100 steps are kept.
void BM_DiskOf100StepsOfTheDemo(benchmark::State& state) {
  for (auto _ : state) {
    DemoGame demo(state, "record = off");
    if (!demo.ok) return;
    std::vector<std::string> commands;
    std::ifstream walkthrough(demo.root + "/shell/testgames/demo/walkthrough.txt");
    for (std::string line; std::getline(walkthrough, line);)
      if (line.rfind("type ", 0) == 0) commands.push_back(kv::Utf8ToCp1252(line.substr(5)));
    if (commands.empty()) return state.SkipWithError("no walkthrough");
    // A command that starts no run (one the game does not know and has no
    // answer for) takes no step.
    for (size_t i = 0; demo.g.undo.ring.UndoSteps() < 100 && i < 1000; ++i) {
      if (i % commands.size() == 0) demo.g.Act([&] { demo.g.RunScript("novo"); });
      demo.Type(commands[i % commands.size()]);
    }
    state.counters["steps"] = static_cast<double>(demo.g.undo.ring.UndoSteps());
    state.counters["disk_kB"] = static_cast<double>(demo.g.undo.ring.DiskBytes()) / 1024.0;
    state.counters["blocks_kB"] = static_cast<double>(demo.g.undo.ring.DiskBlocksBytes()) / 1024.0;
    long long files = 0;
    for (const char* ext : {".ini", ".rgs", ".obx", ".obz"}) {
      std::string bytes;
      if (kv::ReadBytes(demo.dir.path() + "kelvoria" + ext, bytes))
        files += static_cast<long long>(bytes.size());
    }
    std::string map;
    if (kv::ReadBytes(demo.dir.path() + "mapa.bmp", map))
      files += static_cast<long long>(map.size());
    state.counters["state_kB"] = static_cast<double>(files) / 1024.0;
  }
}
BENCHMARK(BM_DiskOf100StepsOfTheDemo)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
