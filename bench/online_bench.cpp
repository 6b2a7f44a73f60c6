// What online mode adds to every script run: looking the file up in the
// server's list, the freshness check against the local file, and the fetch
// itself from a server on loopback, against saving the same bytes alone.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/linefile.h"
#include "engine/scratch_folder.h"
#include "online/curl_http.h"
#include "online/download.h"
#include "online/file_list.h"
#include "online/test_http_server.h"

namespace {

using kv::testing::TestHttpServer;

// The list of a large game: 2000 files, the one looked for near the end.
kv::Lines BigList() {
  kv::Lines list;
  for (int i = 0; i < 2000; ++i) {
    list.push_back("arquivo" + std::to_string(i) + ".scx");
    list.push_back("05/03/2023");
    list.push_back("14:07:08");
    list.push_back("1234");
  }
  return list;
}

void BM_ServerTimeOfIn2000Files(benchmark::State& state) {
  const kv::Lines list = BigList();
  for (auto _ : state) benchmark::DoNotOptimize(kv::ServerTimeOf(list, "arquivo1990.scx"));
}
BENCHMARK(BM_ServerTimeOfIn2000Files)->Unit(benchmark::kMicrosecond);

void BM_FreshnessCheck(benchmark::State& state) {
  kv::testing::BenchFolder dir;
  kv::SaveBytes(dir.path() + "sala.scx", std::string(2048, 's'));
  for (auto _ : state)
    benchmark::DoNotOptimize(kv::LocalFileIsNewer(dir.path() + "sala.scx", "05/03/2023 14:07:08"));
}
BENCHMARK(BM_FreshnessCheck)->Unit(benchmark::kMicrosecond);

// One script of 2 KiB fetched and saved, over a kept-alive connection.
void BM_FetchScriptOnLoopback(benchmark::State& state) {
  const std::string script(2048, 's');
  TestHttpServer server([&](const TestHttpServer::Request&, TestHttpServer::Connection& c) {
    c.Send(TestHttpServer::Answer(200, script));
  });
  kv::testing::BenchFolder dir;
  kv::CurlHttp http;
  const std::string prefix = server.base() + "kvr2023/kvr/";
  for (auto _ : state)
    if (!kv::DownloadFile(http, prefix, dir.path(), "sala.scx", "kelvoria"))
      return state.SkipWithError("fetch failed");
}
BENCHMARK(BM_FetchScriptOnLoopback)->Unit(benchmark::kMicrosecond);

// The baseline: only the synced save of the same bytes.
void BM_SaveDownloadOnly(benchmark::State& state) {
  const std::string script(2048, 's');
  kv::testing::BenchFolder dir;
  for (auto _ : state) kv::SaveDownload(dir.path(), "sala.scx", script);
}
BENCHMARK(BM_SaveDownloadOnly)->Unit(benchmark::kMicrosecond);

}  // namespace
