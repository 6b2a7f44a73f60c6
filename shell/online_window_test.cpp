// The options page in the real window, and the demo game played online
// against a real content server on loopback: the toggles and buttons under
// the pointer, the gauge, a script changed on the server picked up at the
// next command, and play going on from the local files once the server is
// gone.
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <memory>
#include <optional>

#include "online/publish.h"
#include "online/test_content_server.h"
#include "shell/app.h"
#include "world/game_fixture.h"
#include "world/gamesession.h"
#include "world/online.h"
#include "world/places.h"

namespace kv {
namespace {

using testing::ScratchFolder;
using testing::TestContentServer;

class OnlineWindow : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    g.s.defs.resize(107);
    server = std::make_unique<TestContentServer>();
    g.shell.settings.serverAddress = server->base();
    // The program's own network client; the desktop and sound are recorded.
    AppServices replace;
    replace.desktop = &rec;
    replace.audio = &rec;
    app = std::make_unique<GameApp>(g, replace);
    window = &app->window;
    g.http()->KeepLog(true);
  }
  void TearDown() override { app.reset(); }

  QWidget* W(const char* name) {
    QWidget* w = window->WidgetOf(name);
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  bool Seen(const char* name) { return W(name)->isVisibleTo(window); }

  // The left button pressed at the widget's centre and released at `release`
  // (the centre when not given).
  void Click(QWidget* w, std::optional<QPointF> releaseAt = std::nullopt) {
    const QPointF at(w->width() / 2.0, w->height() / 2.0);
    const QPointF release = releaseAt.value_or(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QMouseEvent up(QEvent::MouseButtonRelease, release, w->mapToGlobal(release), Qt::LeftButton,
                   Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &up);
  }
  void Key(QWidget* w, int key, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &press);
    QApplication::sendEvent(w, &release);
  }
  void Command(const QString& text) {
    QWidget* input = W("Input");
    for (QChar ch : text) Key(input, 0, QString(ch));
    Key(input, Qt::Key_Return, "\r");
  }
  // What the widget shows, as a picture.
  static QImage Shown(QWidget* w) {
    return w->grab().toImage().convertToFormat(QImage::Format_RGB32);
  }
  Lines Net() {
    Lines out;
    for (const HttpExchange& e : g.http()->TakeLog())
      out.push_back(e.url.substr(ServerBase(g).size()) + " " +
                    (e.failure.empty() ? std::to_string(e.status) : "fail " + e.failure));
    return out;
  }

  std::unique_ptr<TestContentServer> server;
  std::unique_ptr<GameApp> app;
  MainWindow* window = nullptr;
};

TEST_F(OnlineWindow, TogglesAndButtonsAnswerThePointer) {
  server->PutList({});
  g.Act([&] { StartOnline(g); });
  Run({"download"});
  window->Sync();
  ASSERT_TRUE(Seen("TicLine"));
  EXPECT_FALSE(Seen("TicTudo"));
  EXPECT_EQ(Shown(W("TicLine")), g.d.Tic0.pic.image);

  // Pressed on the toggle but released beside it: no click.
  Click(W("TicLine"), QPointF(-5, 5));
  EXPECT_EQ(g.s.Def(def::Online), "");

  Click(W("TicLine"));
  EXPECT_EQ(g.s.Def(def::Online), "*");
  EXPECT_EQ(LoadLines(Path("kelvoria.ini"))[def::Online], "*");
  EXPECT_EQ(Shown(W("TicLine")), g.d.Tic1.pic.image);
  for (const char* c : {"TicTudo", "TicDown", "TicMult", "btDWNtudo", "lbDWNtudo", "lbTudoTxt"})
    EXPECT_TRUE(Seen(c)) << c;
  Click(W("TicDown"));
  EXPECT_EQ(g.s.Def(def::KeepNewer), "*");

  // A button shows its pressed look while held, clicks, and on release
  // fetches every listed file.
  QWidget* all = W("btDWNtudo");
  const QPointF at(all->width() / 2.0, all->height() / 2.0);
  QMouseEvent press(QEvent::MouseButtonPress, at, all->mapToGlobal(at), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  rec.trace.clear();
  QApplication::sendEvent(all, &press);
  EXPECT_EQ(Shown(all), g.d.btDw.pic.image);
  EXPECT_EQ(rec.trace, Lines{"sound clk0a.wav"});
  Net();
  QMouseEvent up(QEvent::MouseButtonRelease, at, all->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                 Qt::NoModifier);
  QApplication::sendEvent(all, &up);
  EXPECT_EQ(Shown(all), g.d.btUp.pic.image);
  EXPECT_EQ(rec.trace, (Lines{"sound clk0a.wav", "sound clk0b.wav"}));
  EXPECT_EQ(Net(), Lines{"kvr2023/ONlstarq.php 200"});
}

TEST_F(OnlineWindow, TheGaugeFillsToItsProgress) {
  Run({"download"});
  Display& d = g.d;
  d.G1.visible = true;
  d.G1.maximum = 4;
  d.G1.progress = 1;
  window->Sync();
  QImage shown = Shown(W("G1"));
  ASSERT_EQ(shown.size(), QSize(100, 8));
  EXPECT_EQ(shown.pixel(10, 4), 0xFF0000FFu);  // the blue bar
  EXPECT_EQ(shown.pixel(30, 4), 0xFFFF8000u);  // the orange rest
  d.G1.progress = 9;                           // more than the maximum: full, not beyond
  window->Sync();
  EXPECT_EQ(Shown(W("G1")).pixel(99, 4), 0xFF0000FFu);
  d.G1.maximum = 0;  // nothing to divide by: empty
  window->Sync();
  EXPECT_EQ(Shown(W("G1")).pixel(0, 4), 0xFFFF8000u);
}

// The demo game, published and served, played online as a player would.
TEST_F(OnlineWindow, TheDemoPicksUpAChangedScriptAndPlaysOnWithoutTheServer) {
  CopyFiles("game");
  ScratchFolder site;
  ASSERT_EQ(PublishGame(dir.path(), site.path(), {}).error, "");
  server->ServeFolder(site.path());
  SaveBytes(Path("kelvoria.cfg"), "server = " + server->base() + "\n");
  app->Start(Path("kelvoria"));
  EXPECT_EQ(Net(), Lines{"kvr2023/ONlstarq.php 200"});
  EXPECT_GT(g.online.fileList.size(), 300u);
  g.Act([&] { TelAberDblClick(g); });
  RunScript("novo");
  window->Sync();

  // Online play switched on from the options page.
  Command("online");
  ASSERT_EQ(g.d.Abok1.activePage, kPageDown);
  window->Sync();
  Click(W("TicLine"));
  ASSERT_EQ(g.s.Def(def::Online), "*");

  // The publisher changes a script; the next command brings it.
  Lines script = LoadLines(Path("praia.scx"));
  for (std::string& line : script)
    if (!line.empty() && line[0] == '\'') line = Utf8ToCp1252("'Uma garrafa chegou à praia.'");
  SaveLines(site / "kvr2023/kvr/praia.scx", script);
  Net();
  Command("olhar");
  EXPECT_EQ(g.d.Msg.text.substr(0, 27), Utf8ToCp1252("Uma garrafa chegou à praia."));
  EXPECT_EQ(LoadLines(Path("praia.scx")), script);
  const Lines fetched = Net();
  EXPECT_NE(std::find(fetched.begin(), fetched.end(), "kvr2023/kvr/praia.scx 200"), fetched.end());

  // The server goes away: commands still answer at once from the files.
  server.reset();
  QElapsedTimer t;
  t.start();
  Command("olhar");
  Command("norte");
  EXPECT_LT(t.elapsed(), 3000);  // nothing waits for the server
  EXPECT_TRUE(rec.errors.empty());
  EXPECT_EQ(g.s.posic, "vila");
  const Lines net = Net();
  ASSERT_FALSE(net.empty());
  EXPECT_EQ(net.front().substr(net.front().find(' ') + 1), "fail refused");
  for (size_t i = 1; i < net.size(); ++i)
    EXPECT_EQ(net[i].substr(net[i].find(' ') + 1), "fail offline") << net[i];
}

// The game program holds its folder: a second one there is turned away
// with a message, until the first has ended.
TEST(ProgramFolder, ASecondProgramOnTheSameFolderIsTurnedAway) {
  ScratchFolder dir;
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t first = fork();
  if (first == 0) {
    ProgramLock lock;
    std::string message;
    const bool held = HoldProgramFolder(lock, dir / "kelvoria", message);
    (void)!write(ready[1], held ? "1" : "0", 1);
    pause();
    _exit(0);
  }
  char c = 0;
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  ASSERT_EQ(c, '1');

  ProgramLock second;
  std::string message;
  EXPECT_FALSE(HoldProgramFolder(second, dir / "kelvoria", message));
  EXPECT_NE(message.find("kelvoria j\xE1 est\xE1 aberto nesta pasta"), std::string::npos)
      << message;
  kill(first, SIGKILL);
  waitpid(first, nullptr, 0);
  EXPECT_TRUE(HoldProgramFolder(second, dir / "kelvoria", message));
  close(ready[0]);
  close(ready[1]);
}

// The program starts by places and leaves the server's list until its
// window is shown: the opening screen comes up without the network library,
// and the list is still there before play can start.
TEST_F(OnlineWindow, AStartByPlacesAsksForTheListOnlyOnceTheWindowIsShown) {
  CopyFiles("game");
  ScratchFolder site;
  ASSERT_EQ(PublishGame(dir.path(), site.path(), {}).error, "");
  server->ServeFolder(site.path());
  SaveBytes(Path("kelvoria.cfg"), "server = " + server->base() + "\n");
  app->Start(PortablePlaces(Path("kelvoria")));
  EXPECT_EQ(Net(), Lines{});
  EXPECT_TRUE(g.online.fileList.empty());
  app->AfterFirstFrame();
  EXPECT_EQ(Net(), Lines{"kvr2023/ONlstarq.php 200"});
  EXPECT_GT(g.online.fileList.size(), 300u);
  app->AfterFirstFrame();  // asked once
  EXPECT_EQ(Net(), Lines{});
  EXPECT_TRUE(rec.errors.empty());
}

}  // namespace
}  // namespace kv
