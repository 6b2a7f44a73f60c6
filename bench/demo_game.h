#pragma once
// What the benchmarks of play share: the demo game copied into a bench
// folder with play started, and two pieces of work timed in turns.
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

#include "engine/scratch_folder.h"
#include "engine/strings.h"
#include "world/game.h"
#include "world/gamesession.h"
#include "world/parser.h"

namespace kv::bench {

// The demo game copied into a folder, with `settings` added to its
// kelvoria.cfg, play started from the opening screen's new game and the
// player at the quay, where "OLHAR" runs the place's script again (which
// counts the moves in a register: every command changes the register file,
// not the objects).
struct DemoGame {
  explicit DemoGame(benchmark::State& state, const std::string& settings = {}) {
    const char* source = std::getenv("KV_SOURCE_DIR");
    root = source ? source : ".";
    QDir game(QString::fromStdString(root + "/game"));
    if (!game.exists("kelvoria.ini")) {
      state.SkipWithError("set KV_SOURCE_DIR to the source tree");
      return;
    }
    for (const QString& f : game.entryList(QDir::Files))
      QFile::copy(game.filePath(f), QString::fromStdString(dir.path()) + f);
    if (!settings.empty())
      std::ofstream(dir.path() + "kelvoria.cfg", std::ios::app) << "\n" << settings << "\n";
    g.typingPauses = false;
    g.Act([&] { FormCreate(g, dir.path() + "kelvoria"); });
    g.Act([&] { TelAberDblClick(g); });
    g.Act([&] { g.RunScript("novo"); });
    g.Act([&] { g.RunScript("cais"); });
    ok = g.reportedErrors.empty();
    if (!ok) state.SkipWithError(g.reportedErrors[0].c_str());
    // A player types seconds apart: the files written while play started
    // are older than a moment by the first command, as they are in play.
    // (A file known within its own moment is checked by its bytes.)
    usleep(60'000);
  }
  // The command run as the parser runs it, no player's action around it
  // (no undo step, nothing recorded).
  void Submit(const std::string& command) {
    g.d.Input.text = command;
    g.Act([this] { SubmitCommand(g); });
  }
  // The command typed and sent with Enter, a player's action.
  void Type(const std::string& command) {
    g.Act([&] {
      g.d.Input.text = command;
      InputKeyUp(g, Key::Enter);
    });
  }
  // One atomic save of the register file with one register changed, as a
  // command changes it.
  void SaveAChangedRegister() {
    g.s.regs[205] = IntText(1000000 + ++saves);
    g.SaveRegisters();
  }
  std::string root;  // the source tree
  long long saves = 0;
  testing::BenchFolder dir;
  Game g;
  bool ok = false;
};

// `a` and `b` in turns (which comes first alternates), each timed on its
// own, so that both meet the disk in the same state. Counters: the mean
// microseconds of each, named `aName` and `bName`, and `ratio`, a over b.
template <class A, class B>
void TimeInTurns(benchmark::State& state, const char* aName, A&& a, const char* bName, B&& b) {
  using Clock = std::chrono::steady_clock;
  Clock::duration aTime{}, bTime{};
  auto timed = [](Clock::duration& total, auto& work) {
    const Clock::time_point start = Clock::now();
    work();
    total += Clock::now() - start;
  };
  long long n = 0;
  for (auto _ : state) {
    if (n++ % 2 == 0) {
      timed(aTime, a);
      timed(bTime, b);
    } else {
      timed(bTime, b);
      timed(aTime, a);
    }
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters[aName] = std::chrono::duration<double, std::micro>(aTime).count() / runs;
  state.counters[bName] = std::chrono::duration<double, std::micro>(bTime).count() / runs;
  state.counters["ratio"] = static_cast<double>(aTime.count()) / static_cast<double>(bTime.count());
}

}  // namespace kv::bench
