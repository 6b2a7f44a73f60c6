// Engine benchmarks: the cost of executing a command line against only
// splitting it into words, and of a whole script run against the two saves
// every run makes. Figures and how to read them: bench/README.md.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/linefile.h"
#include "engine/scratch_folder.h"

namespace kv {
namespace {

// Typical command lines of a game's scripts: setting and testing registers,
// conditions, the position and engine variables.
const std::vector<std::string> kLines = {
    "reg= 150,abc", "reg+ 151,5",        "ifreg= 152,sim,saida", "if= 153,x,reg=,154,ok",
    "setpos= sala", "getvar= 155,Posic", "reg$ 156,#150",        "ifreg> 151,1000,saida",
};

// The baseline: the same line cut into its words at blanks and commas.
std::vector<std::string> SplitWords(const std::string& line) {
  std::vector<std::string> words;
  std::string cur;
  for (char c : line) {
    if (c == ' ' || c == ',') {
      words.push_back(std::move(cur));
      cur.clear();
    } else {
      cur += c;
    }
  }
  words.push_back(std::move(cur));
  return words;
}

void BM_SplitLineIntoWords(benchmark::State& state) {
  size_t i = 0;
  for (auto _ : state) {
    auto words = SplitWords(kLines[i++ % kLines.size()]);
    benchmark::DoNotOptimize(words);
  }
}
BENCHMARK(BM_SplitLineIntoWords);

void BM_ExecuteLine(benchmark::State& state) {
  Engine e;
  e.s.posic = "sala";
  e.s.regs[151] = "0";
  size_t i = 0;
  for (auto _ : state) {
    e.exec.ExecuteLine(kLines[i++ % kLines.size()]);
    if ((i & 1023) == 0) e.s.regs[151] = "0";  // keep the sum small
  }
}
BENCHMARK(BM_ExecuteLine);

// A game of the usual size: the built-in registers and 40 objects.
void SetUpGame(Engine& e, const std::string& folder) {
  e.SetProgramPath(folder + "kelvoria");
  e.LoadStartupDefs();
  for (int o = 0; o < 40; ++o) {
    const std::string key = "objeto" + std::to_string(o);
    Lines record = {key, "Um objeto", "Um objeto qualquer do jogo.", "posic1", key + ".png", "0",
                    "",  ""};
    e.s.objx.insert(e.s.objx.end(), record.begin(), record.end());
  }
}

// 50 lines: a label, registers set and computed, conditions that jump and
// that run the rest of their line, comments and a goto.
Lines FiftyLineScript() {
  Lines s = {"; sala principal", "setpos= sala", "retscp= corredor"};
  for (int i = 0; s.size() < 42; ++i) {
    std::string n = std::to_string(150 + i % 40);
    s.push_back("reg= " + n + ",0");
    s.push_back("reg+ " + n + ",7");
    s.push_back("if= " + n + ",7,reg$," + n + ",!");
  }
  s.push_back("/ the end of the room");
  s.push_back("");
  s.push_back("ifreg= 150,nunca,fim");
  s.push_back("getvar= 190,Posic");
  s.push_back("goto fim");
  s.push_back("reg= 191,pulada");
  s.push_back(":fim");
  s.push_back("reg= 192,fim");
  return s;
}

void BM_RunScriptOf50Lines(benchmark::State& state) {
  testing::BenchFolder dir;
  Engine e;
  SetUpGame(e, dir.path());
  Lines script = FiftyLineScript();
  SaveLines(dir.path() + "sala.scx", script);
  for (auto _ : state) e.RunScript("sala");
  state.counters["lines"] = static_cast<double>(script.size());
  if (!e.reportedErrors.empty()) state.SkipWithError(e.reportedErrors[0].c_str());
}
BENCHMARK(BM_RunScriptOf50Lines)->Unit(benchmark::kMicrosecond);

void BM_SaveRegistersAndObjects(benchmark::State& state) {
  testing::BenchFolder dir;
  Engine e;
  SetUpGame(e, dir.path());
  for (auto _ : state) {
    e.SaveRegisters();
    e.SaveObjectTable();
  }
}
BENCHMARK(BM_SaveRegistersAndObjects)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kv
