// The program's start: from starting the process to the X server mapping its
// first window (the opening screen), on a copy of the demo game, against a
// bare Qt window of the same size. Needs an X server (DISPLAY), such as
// tools/xvfb gives; the programs are taken from the folder of this benchmark.
//
// Plain POSIX and Xlib only: the X headers and Qt's do not mix in one file.
#include <X11/Xlib.h>
#include <benchmark/benchmark.h>
#include <signal.h>
#include <spawn.h>
#include <sys/select.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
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

// The resident memory of process `pid` in MB, the shared objects it has
// mapped (files, and modules loaded from memory), and the processor time
// its threads have had (under load the steadier figure than the wall time).
struct Footprint {
  double residentMb = 0;
  double sharedObjects = 0;
  double cpuMs = 0;
};
Footprint FootprintOf(pid_t pid) {
  Footprint f;
  const std::string proc = "/proc/" + std::to_string(pid);
  std::error_code ec;
  for (const fs::directory_entry& task : fs::directory_iterator(proc + "/task", ec)) {
    std::ifstream schedstat(task.path() / "schedstat");
    double ns = 0;
    if (schedstat >> ns) f.cpuMs += ns / 1e6;
  }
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

// A connection to the X server that hears of every top-level window mapped;
// null without a server.
::Display* WatchMaps() {
  ::Display* x = XOpenDisplay(nullptr);
  if (x) XSelectInput(x, DefaultRootWindow(x), SubstructureNotifyMask);
  return x;
}

// The programs' environment: this process's, on the X server.
struct Environment {
  std::vector<std::string> env = OnTheXServer();
  std::vector<char*> envp;
  Environment() {
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
  }
  Environment(const Environment&) = delete;  // `envp` points into `env`
};

// One start of `program` (with `arg` when it is not empty) until the X
// server maps its first window; the process is killed then. `failure` says
// why when it could not be started or showed no window.
struct Start {
  const char* failure = nullptr;
  double seconds = 0;
  Footprint footprint;
};
Start StartOnce(::Display* x, Environment& env, const fs::path& program,
                const std::string& arg = {}) {
  Start result;
  XSync(x, True);  // events of the previous start are dropped
  const std::string path = program.string();
  std::string argument = arg;
  char* argv[] = {const_cast<char*>(path.c_str()), arg.empty() ? nullptr : argument.data(),
                  nullptr};
  pid_t pid;
  const auto start = std::chrono::steady_clock::now();
  if (posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv, env.envp.data()) != 0) {
    result.failure = "cannot start the program";
    return result;
  }
  const bool mapped = WaitForMap(x);
  const auto end = std::chrono::steady_clock::now();
  if (mapped) result.footprint = FootprintOf(pid);
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  if (!mapped) {
    result.failure = "no window appeared";
    return result;
  }
  result.seconds = std::chrono::duration<double>(end - start).count();
  return result;
}

// Measures the time to `program`'s first window, start after start. The
// counters are the process's resident memory, shared objects and processor
// time when its window was mapped.
void TimeToFirstWindow(benchmark::State& state, const fs::path& program,
                       const std::string& arg = {}) {
  ::Display* x = WatchMaps();
  if (!x) return state.SkipWithError("no X server (run under tools/xvfb)");
  Environment env;
  Footprint total;
  for (auto _ : state) {
    const Start s = StartOnce(x, env, program, arg);
    if (s.failure) {
      state.SkipWithError(s.failure);
      break;
    }
    total.residentMb += s.footprint.residentMb;
    total.sharedObjects += s.footprint.sharedObjects;
    total.cpuMs += s.footprint.cpuMs;
    state.SetIterationTime(s.seconds);
  }
  XCloseDisplay(x);
  state.counters["rss_MB"] =
      benchmark::Counter(total.residentMb, benchmark::Counter::kAvgIterations);
  state.counters["objects"] =
      benchmark::Counter(total.sharedObjects, benchmark::Counter::kAvgIterations);
  state.counters["cpu_ms"] = benchmark::Counter(total.cpuMs, benchmark::Counter::kAvgIterations);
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
// the program beside it, in `scratch`. Empty when KV_SOURCE_DIR is not set.
fs::path ProgramOnTheDemo(const fs::path& scratch) {
  const char* source = std::getenv("KV_SOURCE_DIR");
  const fs::path game = fs::path(source ? source : ".") / "game";
  if (!fs::exists(game / "kelvoria.ini")) return {};
  for (const fs::directory_entry& f : fs::directory_iterator(game))
    if (f.is_regular_file()) fs::copy_file(f.path(), scratch / f.path().filename());
  fs::copy_file(BenchFolder() / "kelvoria", scratch / "kelvoria");
  return scratch / "kelvoria";
}

void BM_StartProgramToOpeningScreen(benchmark::State& state) {
  const kv::testing::BenchFolder scratch;
  const fs::path program = ProgramOnTheDemo(scratch.path());
  if (program.empty()) return state.SkipWithError("set KV_SOURCE_DIR");
  TimeToFirstWindow(state, program);
}
BENCHMARK(BM_StartProgramToOpeningScreen)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

// The program and the bare window started in turns, so that both meet the
// machine in the same moments: `ratio` is the program's time over the bare
// window's (the medians of their starts), the benchmark's own time the
// program's mean.
void BM_StartProgramAgainstBareWindow(benchmark::State& state) {
  const kv::testing::BenchFolder scratch;
  const fs::path program = ProgramOnTheDemo(scratch.path());
  if (program.empty()) return state.SkipWithError("set KV_SOURCE_DIR");
  ::Display* x = WatchMaps();
  if (!x) return state.SkipWithError("no X server (run under tools/xvfb)");
  Environment env;
  std::vector<double> bare, ours;
  long long n = 0;
  for (auto _ : state) {
    Start a, b;
    if (n++ % 2 == 0) {
      a = StartOnce(x, env, BenchFolder() / "kvbarewindow");
      b = StartOnce(x, env, program);
    } else {
      b = StartOnce(x, env, program);
      a = StartOnce(x, env, BenchFolder() / "kvbarewindow");
    }
    if (a.failure || b.failure) {
      state.SkipWithError(a.failure ? a.failure : b.failure);
      break;
    }
    bare.push_back(a.seconds * 1e3);
    ours.push_back(b.seconds * 1e3);
    state.SetIterationTime(b.seconds);
  }
  XCloseDisplay(x);
  if (bare.empty()) return;
  auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
  };
  state.counters["bare_ms"] = median(bare);
  state.counters["program_ms"] = median(ours);
  state.counters["ratio"] = median(ours) / median(bare);
}
BENCHMARK(BM_StartProgramAgainstBareWindow)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(40);

}  // namespace
