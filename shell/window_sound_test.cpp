// The program's sound on a real window: the opening music at the window's
// first activation, the key clicks of the command line, and a machine
// without a sound device.
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QWidget>
#include <cstdlib>

#include "engine/linefile.h"
#include "shell/app.h"
#include "world/game_fixture.h"

namespace kv {
namespace {

bool WaitUntilActive(QWidget* w) {
  w->activateWindow();
  QElapsedTimer t;
  t.start();
  while (!w->isActiveWindow() && t.elapsed() < 3000) QApplication::processEvents();
  QApplication::processEvents();
  return w->isActiveWindow();
}

class WindowSound : public GameTest {
 protected:
  void TearDown() override { app.reset(); }
  void Open(Audio* audio) {
    AppServices replace;
    replace.desktop = &rec;
    replace.audio = audio;
    app = std::make_unique<GameApp>(g, replace);
  }
  Lines Sounds() const {
    Lines out;
    for (const std::string& t : rec.trace)
      if (t.rfind("music ", 0) == 0 || t.rfind("sound ", 0) == 0 || t == "beep") out.push_back(t);
    return out;
  }
  std::unique_ptr<GameApp> app;
};

TEST_F(WindowSound, OpeningMusicAtTheFirstActivationOnly) {
  Open(&rec);
  EXPECT_TRUE(Sounds().empty()) << "music before the window was shown";
  app->window.ShowCentred();
  ASSERT_TRUE(WaitUntilActive(&app->window));
  EXPECT_EQ(Sounds(), Lines{"music kelvoria.mp3"});

  // Another window of the desktop takes the focus, then the game's again.
  QWidget other;
  other.setGeometry(0, 0, 100, 100);
  other.show();
  ASSERT_TRUE(WaitUntilActive(&other));
  ASSERT_TRUE(WaitUntilActive(&app->window));
  EXPECT_EQ(Sounds(), Lines{"music kelvoria.mp3"});
}

TEST_F(WindowSound, EveryKeyPressedInTheCommandLineClicks) {
  Open(&rec);
  app->window.ShowCentred();
  ASSERT_TRUE(WaitUntilActive(&app->window));
  rec.trace.clear();
  QWidget* input = app->window.WidgetOf("Input");
  ASSERT_NE(input, nullptr);
  for (int key : {Qt::Key_A, Qt::Key_B, Qt::Key_F3, Qt::Key_Return}) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, key == Qt::Key_A ? "a" : "");
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(input, &press);
    QApplication::sendEvent(input, &release);
  }
  EXPECT_EQ(Sounds(), Lines(4, "sound clk3.wav"));
}

// With no device the program's own sound system plays into nothing: the
// scripts run to their end, a missing sound still gives the alert, and
// debug.txt says once why there is no sound.
TEST_F(WindowSound, WithoutAnAudioDeviceTheGamePlaysOnInSilence) {
  const char* was = std::getenv("SDL_AUDIODRIVER");
  const std::string saved = was ? was : "";
  setenv("SDL_AUDIODRIVER", "sem-placa-de-som", 1);
  const QString demo = QString(std::getenv("KV_SOURCE_DIR")) + "/game/";
  for (const char* f : {"sino.wav", "mar.wav", "kelvoria.mp3"})
    ASSERT_TRUE(QFile::copy(demo + f, QString::fromStdString(Path(f)))) << f;

  Open(nullptr);
  Run({"playmusica kelvoria.mp3", "volume= 300", "playsnd sino.wav", "playsnd mar.wav,on",
       "playsnd falta.wav", "playsnd sino.wav,off", "reg= 1,fim"});
  Run({"playsnd mar.wav"});
  g.Act([this] { g.PlaySoundFile("clk3.wav"); });
  app.reset();
  if (saved.empty())
    unsetenv("SDL_AUDIODRIVER");
  else
    setenv("SDL_AUDIODRIVER", saved.c_str(), 1);

  EXPECT_EQ(g.s.regs[1], "fim");
  EXPECT_TRUE(rec.errors.empty()) << rec.errors.front();
  EXPECT_EQ(rec.trace, (Lines{"beep", "beep"}));  // falta.wav, clk3.wav
  int lines = 0;
  for (const std::string& l : g.debugLines) lines += l.rfind("Sem dispositivo de som", 0) == 0;
  EXPECT_EQ(lines, 1);
  std::string log;
  ASSERT_TRUE(ReadBytes(Path("debug.txt"), log));
  EXPECT_NE(log.find("Sem dispositivo de som"), std::string::npos);
}

}  // namespace
}  // namespace kv
