// A session played in the real window is recorded as the headless player's
// steps, and `kvtool play` on a fresh copy of the game plays it again to the
// same game files, byte for byte: the demo game's walkthrough played with the
// keyboard and the mouse, three moves undone, the program closed and started
// again, one more undone and redone.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProcess>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

#include "engine/linefile.h"
#include "engine/player_files.h"
#include "engine/test_engine.h"
#include "shell/app.h"
#include "world/game.h"
#include "world/game_fixture.h"
#include "world/gamesession.h"
#include "world/undo.h"

namespace kv {
namespace {

std::string Source(const std::string& relative) {
  const char* root = std::getenv("KV_SOURCE_DIR");
  return std::string(root ? root : ".") + "/" + relative;
}

void CopyGame(const std::string& to) {
  const QString from = QString::fromStdString(Source("game/"));
  for (const QString& f : QDir(from).entryList(QDir::Files))
    QFile::copy(from + f, QString::fromStdString(to) + f);
}

// One run of the program on the folder, in its window.
class Program {
 public:
  Program(const std::string& folder, RecordingServices& rec) {
    game.typingPauses = false;
    AppServices replace;
    replace.desktop = &rec;
    replace.audio = &rec;
    app = std::make_unique<GameApp>(game, replace);
    app->Start(folder + "kelvoria");
    app->window.show();
  }
  // The program's end: its window goes, the exit save runs.
  ~Program() {
    app.reset();
    FormDestroy(game);
  }

  QWidget* W(const std::string& name) { return app->window.WidgetOf(name); }
  void Key(QWidget* w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier,
           const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    QApplication::sendEvent(w, &press);
    QApplication::sendEvent(w, &release);
  }
  void Mouse(QWidget* w, QEvent::Type type, QPointF at) {
    const Qt::MouseButtons held =
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
    QMouseEvent e(type, at, w->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
  }
  // A step of a walkthrough, as the player's keyboard and mouse would do
  // it; steps that only look are left out.
  void Step(const std::string& line) {
    std::istringstream in(line);
    std::string word;
    in >> word;
    auto* input = static_cast<QLineEdit*>(W("Input"));
    if (word == "start") {
      Mouse(W("TelAber"), QEvent::MouseButtonDblClick, QPointF(50, 50));
    } else if (word == "type") {
      std::string text;
      std::getline(in >> std::ws, text);
      for (QChar ch : QString::fromStdString(text)) Key(input, 0, Qt::NoModifier, QString(ch));
      Key(input, Qt::Key_Return);
    } else if (word == "key") {
      std::string name;
      in >> name;
      const std::map<std::string, int> keys = {
          {"F2", Qt::Key_F2}, {"Up", Qt::Key_Up}, {"Left", Qt::Key_Left}, {"Right", Qt::Key_Right}};
      ASSERT_TRUE(keys.count(name)) << line;
      Key(input, keys.at(name));
    } else if (word == "click") {
      std::string surface;
      int x = 0, y = 0;
      in >> surface >> x >> y;
      QWidget* w = W(surface == "md3" ? "Tela3" : surface == "fnc" ? "TelCmd" : "Tela");
      Mouse(w, QEvent::MouseMove, QPointF(x, y));
      Mouse(w, QEvent::MouseButtonPress, QPointF(x, y));
      Mouse(w, QEvent::MouseButtonRelease, QPointF(x, y));
    }
    app->window.Sync();
  }
  void Undo() { Key(W("Input"), Qt::Key_Z, Qt::ControlModifier); }
  void Redo() { Key(W("Input"), Qt::Key_Y, Qt::ControlModifier); }

  Game game;
  std::unique_ptr<GameApp> app;
};

TEST(RecordWindow, ASessionPlayedInTheWindowReplaysToTheSameFiles) {
  const char* tool = std::getenv("KV_TOOL");
  ASSERT_TRUE(tool) << "KV_TOOL names the kvtool program";
  testing::ScratchFolder played, replayed;
  CopyGame(played.path());
  CopyGame(replayed.path());
  RecordingServices rec;
  // The registers and the objects before each action of the walkthrough:
  // where each undo must lead.
  std::vector<Lines> before;
  auto state = [](const Game& g) {
    Lines all = g.s.regs;
    all.insert(all.end(), g.s.objx.begin(), g.s.objx.end());
    return all;
  };
  {
    Program p(played.path(), rec);
    std::ifstream walkthrough(Source("shell/testgames/demo/walkthrough.txt"));
    std::string line;
    while (std::getline(walkthrough, line)) {
      const std::string word = line.substr(0, line.find(' '));
      if (word == "type" || word == "key" || word == "click") before.push_back(state(p.game));
      p.Step(line);
    }
    ASSERT_EQ(p.game.reportedErrors, Lines{});
    ASSERT_GE(before.size(), 4u);
    for (int i = 0; i < 3; ++i) p.Undo();
    ASSERT_EQ(p.game.reportedErrors, Lines{});
    EXPECT_TRUE(state(p.game) == before[before.size() - 3]);
  }
  {
    Program p(played.path(), rec);
    p.Step("start");
    EXPECT_TRUE(state(p.game) == before[before.size() - 3]);
    p.Undo();
    EXPECT_TRUE(state(p.game) == before[before.size() - 4]);
    p.Redo();
    EXPECT_TRUE(state(p.game) == before[before.size() - 3]);
    ASSERT_EQ(p.game.reportedErrors, Lines{});
  }
  const std::string record = testing::ReadAll(played / kRecordFile);
  // The click on "Começar um novo jogo" made a new game: the record begins
  // there, as a fresh copy replays it.
  EXPECT_EQ(record.rfind("start\nrun novo\ntype PEGAR A CONCHA\n", 0), 0u) << record;
  for (const char* step : {"key F2\n", "click fnc 10 85\n", "undo\nundo\nundo\nplace ",
                           "quit\nrestart\nstart\n", "undo\nredo\nplace "})
    EXPECT_NE(record.find(step), std::string::npos) << step << " in\n" << record;

  QProcess replay;
  replay.setStandardInputFile(QString::fromStdString(played / kRecordFile));
  replay.start(tool, {"play", QString::fromStdString(replayed.path())});
  ASSERT_TRUE(replay.waitForFinished(240000));
  const std::string transcript = replay.readAllStandardOutput().toStdString();
  EXPECT_EQ(replay.exitCode(), 0);
  EXPECT_EQ(transcript.find("error"), std::string::npos) << transcript;
  for (const char* file :
       {"kelvoria.ini", "kelvoria.rgs", "kelvoria.obx", "kelvoria.obz", "mapa.bmp"}) {
    SCOPED_TRACE(file);
    const std::string mine = testing::ReadAll(played / file);
    EXPECT_FALSE(mine.empty());
    EXPECT_TRUE(mine == testing::ReadAll(replayed / file));
  }
}

}  // namespace
}  // namespace kv
