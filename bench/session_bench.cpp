// The game session: the start of play on the demo game (start-up, the
// window shape, reading the four game files, the layout, the opening script)
// and the window shape of the 900 x 420 background alone.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <cstdlib>

#include "engine/scratch_folder.h"
#include "screens/shape.h"
#include "world/game.h"
#include "world/gamesession.h"

namespace {

void BM_RegionOfTheDemoBackground(benchmark::State& state) {
  const char* source = std::getenv("KV_SOURCE_DIR");
  QImage picture(QString(source ? source : ".") + "/game/painel.png");
  if (picture.isNull()) return state.SkipWithError("set KV_SOURCE_DIR to the source tree");
  for (auto _ : state) benchmark::DoNotOptimize(kv::RegionFromPicture(picture, 900, 420));
}
BENCHMARK(BM_RegionOfTheDemoBackground)->Unit(benchmark::kMicrosecond);

void BM_StartPlayOfTheDemoGame(benchmark::State& state) {
  const char* source = std::getenv("KV_SOURCE_DIR");
  QDir game(QString(source ? source : ".") + "/game");
  if (!game.exists("kelvoria.ini")) return state.SkipWithError("set KV_SOURCE_DIR");
  for (auto _ : state) {
    state.PauseTiming();
    kv::testing::BenchFolder dir;
    for (const QString& f : game.entryList(QDir::Files))
      QFile::copy(game.filePath(f), QString::fromStdString(dir.path()) + f);
    const std::string program = dir / "kelvoria";
    state.ResumeTiming();
    kv::Game g;
    g.Act([&] { kv::FormCreate(g, program); });
    g.Act([&] { kv::TelAberDblClick(g); });
    kv::FormDestroy(g);
  }
}
BENCHMARK(BM_StartPlayOfTheDemoGame)->Unit(benchmark::kMillisecond);

}  // namespace
