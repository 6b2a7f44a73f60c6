// Whole runs through the headless player as a process: `kvtool play` on a
// game whose one script collects a text of N words in quoted lines and
// draws it as one text box on the mode-3 canvas, from the process's start
// to its end (start-up, the run, the exit save). The word count should
// change only the drawing, so 4,000 words cost at most 4.5 times 1,000;
// /0 is the same game with an empty script, the part every run pays.
// The time is the player's CPU time (user and system, from its exit
// status), steady on a loaded machine where the wall time is not; the wall
// time is the counter `wall_ms`.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/scratch_folder.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

fs::path ProgramFolder() { return fs::read_symlink("/proc/self/exe").parent_path(); }

// Ten words to a quoted line, as a game's page of text is written.
std::string TextBoxScript(int words) {
  std::string script = "setmode= 3\n";
  for (int i = 0; i < words; i += 10) {
    script += "'";
    for (int j = i; j < words && j < i + 10; ++j) script += j % 7 ? "palavra " : "outra ";
    script += "'\n";
  }
  if (words > 0) script += "boxtexto= $,0,0,640\n";
  return script;
}

// Plays `walkthrough` in `folder`; false when the player did not end well.
// `cpu` is the CPU time it used, in seconds.
bool Play(const fs::path& kvtool, const fs::path& folder, const fs::path& walkthrough,
          const std::vector<char*>& envp, double& cpu) {
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 0, walkthrough.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
  const std::string program = kvtool.string(), dir = folder.string();
  char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>("play"),
                  const_cast<char*>(dir.c_str()), nullptr};
  pid_t pid;
  const int spawned = posix_spawn(&pid, program.c_str(), &files, nullptr, argv, envp.data());
  posix_spawn_file_actions_destroy(&files);
  if (spawned != 0) return false;
  int status = 0;
  rusage used{};
  wait4(pid, &status, 0, &used);
  cpu = static_cast<double>(used.ru_utime.tv_sec + used.ru_stime.tv_sec) +
        static_cast<double>(used.ru_utime.tv_usec + used.ru_stime.tv_usec) / 1e6;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BM_HeadlessRunOfATextBox(benchmark::State& state) {
  const char* source = std::getenv("KV_SOURCE_DIR");
  const fs::path game = fs::path(source ? source : ".") / "world/testgames/text_modes/game";
  if (!fs::exists(game / "kelvoria.ini")) return state.SkipWithError("set KV_SOURCE_DIR");
  const kv::testing::BenchFolder scratch;
  const fs::path folder = fs::path(scratch.path()) / "game";
  fs::create_directory(folder);
  fs::copy_file(game / "kelvoria.ini", folder / "kelvoria.ini");
  std::ofstream(folder / "pagina.scx", std::ios::binary)
      << TextBoxScript(static_cast<int>(state.range(0)));
  const fs::path walkthrough = fs::path(scratch.path()) / "walkthrough.txt";
  std::ofstream(walkthrough) << "run pagina\n";

  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) env.push_back(*e);
  env.push_back("QT_QPA_PLATFORM=offscreen");
  env.push_back("SDL_AUDIODRIVER=dummy");
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);

  const fs::path kvtool = ProgramFolder() / "kvtool";
  double wallMs = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    double cpu = 0;
    const bool ok = Play(kvtool, folder, walkthrough, envp, cpu);
    const auto end = std::chrono::steady_clock::now();
    if (!ok) return state.SkipWithError("the headless player failed");
    wallMs += std::chrono::duration<double, std::milli>(end - start).count();
    state.SetIterationTime(cpu);
  }
  state.counters["wall_ms"] = benchmark::Counter(wallMs, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_HeadlessRunOfATextBox)
    ->Arg(0)
    ->Arg(1000)
    ->Arg(4000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

}  // namespace
