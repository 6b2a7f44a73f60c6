// What undo costs while the demo game is played: a typed command with undo
// on against the same command with undo off, both on the disk of the same
// run, and the disk that 100 undo steps of the demo take. Figures:
// bench/README.md.
//
// The folders are made in KV_BENCH_DIR (or the current folder): on the
// ordinary disk the saves pay for their syncs, on tmpfs only the work.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "engine/linefile.h"
#include "engine/scratch_folder.h"
#include "engine/strings.h"
#include "world/game.h"
#include "world/gamesession.h"
#include "world/parser.h"

namespace {

// The demo game copied into a folder with `settings` added to its
// kelvoria.cfg, play started from the opening screen's new game, the
// player at the quay. Commands are typed and submitted with Enter, as a
// player's action, so each takes its undo step.
struct UndoDemo {
  UndoDemo(benchmark::State& state, const std::string& settings) {
    const char* source = std::getenv("KV_SOURCE_DIR");
    root = source ? source : ".";
    QDir game(QString::fromStdString(root + "/game"));
    if (!game.exists("kelvoria.ini")) {
      state.SkipWithError("set KV_SOURCE_DIR to the source tree");
      return;
    }
    for (const QString& f : game.entryList(QDir::Files))
      QFile::copy(game.filePath(f), QString::fromStdString(dir.path()) + f);
    std::ofstream(dir.path() + "kelvoria.cfg", std::ios::app) << "\n" << settings << "\n";
    g.typingPauses = false;
    g.Act([&] { kv::FormCreate(g, dir.path() + "kelvoria"); });
    g.Act([&] { kv::TelAberDblClick(g); });
    g.Act([&] { g.RunScript("novo"); });
    g.Act([&] { g.RunScript("cais"); });
    ok = g.reportedErrors.empty();
    if (!ok) state.SkipWithError(g.reportedErrors[0].c_str());
    usleep(60'000);  // as in play_bench.cpp: a player's first command comes later
  }
  void Type(const std::string& command) {
    g.Act([&] {
      g.d.Input.text = command;
      kv::InputKeyUp(g, kv::Key::Enter);
    });
  }
  std::string root;
  kv::testing::BenchFolder dir;
  kv::Game g;
  bool ok = false;
};

// Two copies of the demo, undo on (the default depth) and off, the session
// record off in both; "OLHAR" typed into each in turns (which comes first
// alternates), each command timed on its own, so that both meet the disk
// in the same state. `ratio` is the command with undo over the one without.
void BM_TypedCommandUndoOnAgainstOff(benchmark::State& state) {
  UndoDemo on(state, "record = off");
  UndoDemo off(state, "record = off\nundo_depth = 0");
  if (!on.ok || !off.ok) return;
  using Clock = std::chrono::steady_clock;
  Clock::duration withUndo{}, without{};
  long long n = 0;
  auto timed = [](Clock::duration& total, UndoDemo& demo) {
    const Clock::time_point start = Clock::now();
    demo.Type("OLHAR");
    total += Clock::now() - start;
  };
  for (auto _ : state) {
    if (n++ % 2 == 0) {
      timed(withUndo, on);
      timed(without, off);
    } else {
      timed(without, off);
      timed(withUndo, on);
    }
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["on_us"] = std::chrono::duration<double, std::micro>(withUndo).count() / runs;
  state.counters["off_us"] = std::chrono::duration<double, std::micro>(without).count() / runs;
  state.counters["ratio"] =
      static_cast<double>(withUndo.count()) / static_cast<double>(without.count());
  for (UndoDemo* d : {&on, &off})
    if (!d->g.reportedErrors.empty()) state.SkipWithError(d->g.reportedErrors[0].c_str());
}
BENCHMARK(BM_TypedCommandUndoOnAgainstOff)->Unit(benchmark::kMicrosecond);

// The goal of a command on disk, with undo on: "OLHAR" typed as a player's
// action (so it takes its undo step) against one atomic save of the same
// register file with one register changed, in turns, each timed on its own,
// as BM_TypedCommandAgainstASave does it without undo. `ratio` is the
// command over the save.
void BM_TypedCommandUndoOnAgainstASave(benchmark::State& state) {
  UndoDemo on(state, "record = off");
  if (!on.ok) return;
  using Clock = std::chrono::steady_clock;
  Clock::duration command{}, save{};
  long long n = 0;
  auto timed = [](Clock::duration& total, auto&& work) {
    const Clock::time_point start = Clock::now();
    work();
    total += Clock::now() - start;
  };
  for (auto _ : state) {
    auto type = [&] { on.Type("OLHAR"); };
    auto saveRegisters = [&] {
      on.g.s.regs[205] = kv::IntText(1000000 + ++n);
      on.g.SaveRegisters();
    };
    if (n % 2 == 0) {
      timed(command, type);
      timed(save, saveRegisters);
    } else {
      timed(save, saveRegisters);
      timed(command, type);
    }
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["command_us"] = std::chrono::duration<double, std::micro>(command).count() / runs;
  state.counters["save_us"] = std::chrono::duration<double, std::micro>(save).count() / runs;
  state.counters["ratio"] =
      static_cast<double>(command.count()) / static_cast<double>(save.count());
  state.counters["steps"] = static_cast<double>(on.g.undo.ring.UndoSteps());
  if (!on.g.reportedErrors.empty()) state.SkipWithError(on.g.reportedErrors[0].c_str());
}
BENCHMARK(BM_TypedCommandUndoOnAgainstASave)->Unit(benchmark::kMicrosecond);

// The disk of ".kvundo/" after 100 steps of the demo: the typed commands of
// its walkthrough (moves, objects taken, the diary's web page, the map
// growing) played over and over from a new game until 100 steps are kept.
void BM_DiskOf100StepsOfTheDemo(benchmark::State& state) {
  for (auto _ : state) {
    UndoDemo demo(state, "record = off");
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
