// The program's start: from starting the process to the X server mapping its
// first window (the opening screen), on a copy of the demo game, against a
// bare Qt window of the same size. Needs an X server (DISPLAY), such as
// xvfb-run gives; the programs are taken from the folder of this benchmark.
//
// Plain POSIX and Xlib only: the X headers and Qt's do not mix in one file.
#include <X11/Xlib.h>
#include <benchmark/benchmark.h>
#include <signal.h>
#include <spawn.h>
#include <sys/select.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "engine/scratch_folder.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

fs::path BenchFolder() { return fs::read_symlink("/proc/self/exe").parent_path(); }

// Waits for the first map of a top-level window; false after 20 seconds.
bool WaitForMap(::Display* x) {
  const int fd = ConnectionNumber(x);
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < limit) {
    while (XPending(x)) {
      XEvent e;
      XNextEvent(x, &e);
      if (e.type == MapNotify) return true;
    }
    fd_set in;
    FD_ZERO(&in);
    FD_SET(fd, &in);
    timeval wait{0, 100000};
    select(fd + 1, &in, nullptr, nullptr, &wait);
  }
  return false;
}

// This process's environment for a program that must show its window on
// the X server (the benchmarks themselves run on Qt's offscreen platform).
std::vector<std::string> OnTheXServer() {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e)
    if (std::string(*e).rfind("QT_QPA_PLATFORM=", 0) != 0) env.push_back(*e);
  env.push_back("QT_QPA_PLATFORM=xcb");
  return env;
}

// The resident memory of process `pid` in MB, and the shared objects it
// has mapped (files, and modules loaded from memory).
struct Footprint {
  double residentMb = 0;
  double sharedObjects = 0;
};
Footprint FootprintOf(pid_t pid) {
  Footprint f;
  const std::string proc = "/proc/" + std::to_string(pid);
  std::ifstream status(proc + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmRSS:", 0) == 0) f.residentMb = std::stod(line.substr(6)) / 1024;
  std::ifstream maps(proc + "/maps");
  std::set<std::string> objects;
  for (std::string line; std::getline(maps, line);) {
    const size_t path = line.find('/');
    if (path == std::string::npos) continue;
    const std::string file = line.substr(path);
    if (file.find(".so") != std::string::npos || file.rfind("/memfd:", 0) == 0)
      objects.insert(file);
  }
  f.sharedObjects = static_cast<double>(objects.size());
  return f;
}

// Starts `program` (with `arg` when it is not empty), measures the time to
// its first window, and kills it. The counters are the process's resident
// memory and shared objects when its window was mapped.
void TimeToFirstWindow(benchmark::State& state, const fs::path& program,
                       const std::string& arg = {}) {
  ::Display* x = XOpenDisplay(nullptr);
  if (!x) return state.SkipWithError("no X server (run under xvfb-run)");
  std::vector<std::string> env = OnTheXServer();
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  const Window root = DefaultRootWindow(x);
  XSelectInput(x, root, SubstructureNotifyMask);
  Footprint total;
  for (auto _ : state) {
    XSync(x, True);  // events of the previous round are dropped
    const std::string path = program.string();
    std::string argument = arg;
    char* argv[] = {const_cast<char*>(path.c_str()), arg.empty() ? nullptr : argument.data(),
                    nullptr};
    pid_t pid;
    const auto start = std::chrono::steady_clock::now();
    if (posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv, envp.data()) != 0) {
      state.SkipWithError("cannot start the program");
      break;
    }
    const bool mapped = WaitForMap(x);
    const auto end = std::chrono::steady_clock::now();
    if (mapped) {
      const Footprint f = FootprintOf(pid);
      total.residentMb += f.residentMb;
      total.sharedObjects += f.sharedObjects;
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    if (!mapped) {
      state.SkipWithError("no window appeared");
      break;
    }
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
  }
  XCloseDisplay(x);
  state.counters["rss_MB"] =
      benchmark::Counter(total.residentMb, benchmark::Counter::kAvgIterations);
  state.counters["objects"] =
      benchmark::Counter(total.sharedObjects, benchmark::Counter::kAvgIterations);
}

void BM_StartBareQtWindow(benchmark::State& state) {
  TimeToFirstWindow(state, BenchFolder() / "kvbarewindow");
}
BENCHMARK(BM_StartBareQtWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_StartBareQtWindowWithText(benchmark::State& state) {
  TimeToFirstWindow(state, BenchFolder() / "kvbarewindow", "text");
}
BENCHMARK(BM_StartBareQtWindowWithText)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

// The program plays the game of its own folder: a copy of the demo game with
// the program beside it.
void BM_StartProgramToOpeningScreen(benchmark::State& state) {
  const char* source = std::getenv("KV_SOURCE_DIR");
  const fs::path game = fs::path(source ? source : ".") / "game";
  if (!fs::exists(game / "kelvoria.ini")) return state.SkipWithError("set KV_SOURCE_DIR");
  const kv::testing::BenchFolder scratch;
  const fs::path folder = scratch.path();
  for (const fs::directory_entry& f : fs::directory_iterator(game))
    if (f.is_regular_file()) fs::copy_file(f.path(), folder / f.path().filename());
  fs::copy_file(BenchFolder() / "kelvoria", folder / "kelvoria");
  TimeToFirstWindow(state, folder / "kelvoria");
}
BENCHMARK(BM_StartProgramToOpeningScreen)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

}  // namespace
