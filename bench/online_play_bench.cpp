// A command of the game in online mode against playing from the folder: a
// script run whose script (and its subroutine) is fetched first from a
// server on loopback, and the same run while the server cannot be reached
// (the client then skips the server for 30 seconds).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/linefile.h"
#include "engine/scratch_folder.h"
#include "online/curl_http.h"
#include "online/test_content_server.h"
#include "world/game.h"

namespace {

using kv::testing::TestContentServer;

// A room script as the demo's: text, a register, a subroutine.
const kv::Lines kSala = {"setpos= sala", "'Uma sala de pedra com uma porta a leste.'",
                         "reg= 205,sala", "gosub painel"};
const kv::Lines kPainel = {"clearfunc", "return"};

enum class Net { Off, Served, Unreachable };

void RunRoom(benchmark::State& state, Net net) {
  kv::testing::BenchFolder dir;
  TestContentServer server;
  server.PutFile("sala.scx", kv::JoinCrLf(kSala) + "\r\n");
  server.PutFile("painel.scx", kv::JoinCrLf(kPainel) + "\r\n");
  kv::CurlHttp http;
  kv::Game g;
  kv::Services sv;
  sv.http = &http;
  g.Use(sv);
  g.SetProgramPath(dir.path() + "kelvoria");
  g.LoadStartupDefs();
  g.s.defs.resize(107);
  kv::SaveLines(dir.path() + "sala.scx", kSala);
  kv::SaveLines(dir.path() + "painel.scx", kPainel);
  g.shell.settings.serverAddress =
      net == Net::Unreachable
          ? "http://127.0.0.1:" + std::to_string(kv::testing::ClosedPort()) + "/"
          : server.base();
  if (net != Net::Off) g.s.defs[kv::def::Online] = "*";
  for (auto _ : state) g.Act([&] { g.RunScript("sala"); });
  if (!g.reportedErrors.empty()) state.SkipWithError(g.reportedErrors[0].c_str());
}

void BM_RoomFromTheFolder(benchmark::State& state) { RunRoom(state, Net::Off); }
void BM_RoomFetchedOnLoopback(benchmark::State& state) { RunRoom(state, Net::Served); }
void BM_RoomServerUnreachable(benchmark::State& state) { RunRoom(state, Net::Unreachable); }
BENCHMARK(BM_RoomFromTheFolder)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RoomFetchedOnLoopback)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RoomServerUnreachable)->Unit(benchmark::kMicrosecond);

}  // namespace
