// The language server: diagnostics for the demo game's largest script after
// a one-letter change, and the server's memory over many changes. Figures:
// bench/README.md.
#include <benchmark/benchmark.h>

#include <QFile>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/linefile.h"
#include "engine/strings.h"
#include "tools/kvtool/lsp.h"

namespace kv {
namespace {

using nlohmann::json;

std::string DemoFolder() {
  const char* source = std::getenv("KV_SOURCE_DIR");
  return std::filesystem::absolute(std::string(source ? source : ".") + "/game/").string();
}

// The demo's largest script by size (the command table is no script), its
// name and its text.
std::pair<std::string, std::string> LargestScript(const std::string& folder) {
  std::string best;
  uintmax_t size = 0;
  for (const auto& e : std::filesystem::directory_iterator(folder))
    if (e.path().extension() == ".scx" && e.path().stem() != "comandos" && e.file_size() > size) {
      size = e.file_size();
      best = e.path().filename().string();
    }
  std::string bytes;
  ReadBytes(folder + best, bytes);
  return {best, Cp1252ToUtf8(bytes)};
}

std::string Message(const std::string& method, const json& params) {
  return json{{"jsonrpc", "2.0"}, {"method", method}, {"params", params}}.dump();
}

// A session with the script open, its text changed by one letter at each
// call, alternately.
struct Editing {
  Editing() : session(out, "kelvoria") {
    const std::string folder = DemoFolder();
    std::tie(name, text) = LargestScript(folder);
    uri = "file://" + folder + name;
    session.Handle(
        json{{"jsonrpc", "2.0"}, {"id", 1}, {"method", "initialize"}, {"params", json::object()}}
            .dump());
    session.Handle(
        Message("textDocument/didOpen",
                {{"textDocument",
                  {{"uri", uri}, {"languageId", "kelvoria"}, {"version", 1}, {"text", text}}}}));
    changed = text;
    // A letter inside the first command word: a word the lint no longer knows.
    const size_t at = changed.find('=');
    changed[at == std::string::npos ? 0 : at - 1] = 'X';
  }
  void Change(int n) {
    out.str("");
    session.Handle(Message("textDocument/didChange",
                           {{"textDocument", {{"uri", uri}, {"version", n}}},
                            {"contentChanges", {{{"text", n % 2 ? changed : text}}}}}));
  }
  std::ostringstream out;
  lsp::Session session;
  std::string name, text, changed, uri;
};

void BM_LspDiagnosticsAfterOneLetterChange(benchmark::State& state) {
  if (!QFile::exists(QString::fromStdString(DemoFolder() + "abertura.scx")))
    return state.SkipWithError("set KV_SOURCE_DIR");
  Editing e;
  int n = 2;
  for (auto _ : state) {
    e.Change(n++);
    benchmark::DoNotOptimize(e.out.str());
  }
  state.SetLabel(e.name + ", " + std::to_string(e.text.size()) + " bytes");
}
BENCHMARK(BM_LspDiagnosticsAfterOneLetterChange)->Unit(benchmark::kMillisecond);

// The resident memory in kB, from the kernel.
long ResidentKb() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  return 0;
}

// 1,000 changes after 100 to warm up: the growth of resident memory.
void BM_LspMemoryOver1000Changes(benchmark::State& state) {
  if (!QFile::exists(QString::fromStdString(DemoFolder() + "abertura.scx")))
    return state.SkipWithError("set KV_SOURCE_DIR");
  Editing e;
  long growth = 0;
  for (auto _ : state) {
    for (int n = 2; n < 102; ++n) e.Change(n);
    const long before = ResidentKb();
    for (int n = 102; n < 1102; ++n) e.Change(n);
    growth = ResidentKb() - before;
  }
  state.counters["rss_growth_kB"] = static_cast<double>(growth);
}
BENCHMARK(BM_LspMemoryOver1000Changes)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kv
