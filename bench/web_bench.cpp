// The web page of mode "2" in the real window and browser view: a command
// from Enter to its page loaded in the view, on the demo game's diary. Needs
// a display (QT_QPA_PLATFORM=xcb under xvfb-run) and KV_SOURCE_DIR; the game
// plays in a scratch copy in the current folder or KV_BENCH_DIR.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <cstdlib>
#include <memory>

#include "engine/scratch_folder.h"
#include "shell/app.h"
#include "shell/browser.h"
#include "shell/web_view.h"
#include "world/game.h"
#include "world/gamesession.h"
#include "world/parser.h"

namespace {

// Errors must not open a message box in the middle of a measurement.
class QuietDesktop : public kv::Desktop {
 public:
  void ShowError(const std::string& text, const std::string&) override { errors.push_back(text); }
  kv::Lines errors;
};

// The demo game in the real window, played up to the keeper's house with
// the diary in hand.
class DemoWindow {
 public:
  bool Open(benchmark::State& state) {
    if (QGuiApplication::platformName() == "offscreen") {
      state.SkipWithError("needs a display: QT_QPA_PLATFORM=xcb under xvfb-run");
      return false;
    }
    const char* source = std::getenv("KV_SOURCE_DIR");
    QDir game(QString(source ? source : ".") + "/game");
    if (!game.exists("kelvoria.ini")) {
      state.SkipWithError("set KV_SOURCE_DIR to the source tree");
      return false;
    }
    dir_ = std::make_unique<kv::testing::BenchFolder>();
    const QString folder = QString::fromStdString(dir_->path());
    for (const QString& f : game.entryList(QDir::Files)) QFile::copy(game.filePath(f), folder + f);
    kv::AppServices replace;
    replace.desktop = &desktop_;
    app_ = std::make_unique<kv::GameApp>(g, replace);
    app_->Start(*dir_ / "kelvoria");
    app_->window.ShowCentred();
    g.Act([this] { kv::TelAberDblClick(g); });
    g.RunScript("novo");
    for (const char* c : {"NORTE", "LESTE", "PEGAR O DI\xC1RIO"}) Command(c);
    if (!desktop_.errors.empty()) {
      state.SkipWithError(desktop_.errors.front().c_str());
      return false;
    }
    return true;
  }
  // A command typed into the command line, and Enter.
  void Command(const std::string& cp1252) {
    g.d.Input.text = cp1252;
    g.Act([this] {
      kv::InputKeyDown(g);
      kv::InputKeyUp(g, kv::Key::Enter);
    });
  }
  // Delivers events until the view has loaded the page file.
  bool WaitForPageFile() {
    kv::WebViewWidget* web = app_->window.WebView();
    const QUrl page = QUrl::fromLocalFile(QString::fromStdString(*dir_ / "tmp.htm"));
    QElapsedTimer t;
    t.start();
    while (!(web->Browser() && web->ReadyState() == 4 && web->Browser()->Url() == page)) {
      if (t.elapsed() > 20000) return false;
      QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    return true;
  }

  kv::Game g;

 private:
  QuietDesktop desktop_;
  std::unique_ptr<kv::testing::BenchFolder> dir_;
  std::unique_ptr<kv::GameApp> app_;
};

// The first page in mode "2" of a program run: the browser engine starts.
// It happens once per process, so this is one measurement, not a mean.
void BM_FirstDiaryPageStartsTheBrowser(benchmark::State& state) {
  DemoWindow demo;
  if (!demo.Open(state)) return;
  for (auto _ : state) {
    demo.Command("LER O DI\xC1RIO");
    if (!demo.WaitForPageFile()) return state.SkipWithError("the page never loaded");
  }
}
BENCHMARK(BM_FirstDiaryPageStartsTheBrowser)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

// "LER O DIÁRIO" from the keeper's house (mode "1"): the switch to mode "2"
// with its empty page, the diary's page written and loaded.
void BM_DiaryFromTheGame(benchmark::State& state) {
  DemoWindow demo;
  if (!demo.Open(state)) return;
  demo.Command("LER O DI\xC1RIO");  // the browser starts outside the measurement
  demo.WaitForPageFile();
  for (auto _ : state) {
    state.PauseTiming();
    demo.Command("OLHAR");  // back to the house, mode "1"
    state.ResumeTiming();
    demo.Command("LER O DI\xC1RIO");
    if (!demo.WaitForPageFile()) return state.SkipWithError("the page never loaded");
  }
}
BENCHMARK(BM_DiaryFromTheGame)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same command while the diary is shown (mode "2" already): from Enter
// to the new page loaded in the view.
void BM_DiaryPageInModeTwo(benchmark::State& state) {
  DemoWindow demo;
  if (!demo.Open(state)) return;
  demo.Command("LER O DI\xC1RIO");
  demo.WaitForPageFile();
  for (auto _ : state) {
    demo.Command("LER O DI\xC1RIO");
    if (!demo.WaitForPageFile()) return state.SkipWithError("the page never loaded");
  }
}
BENCHMARK(BM_DiaryPageInModeTwo)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
