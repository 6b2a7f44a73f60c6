// Undo and redo of the player's actions, kept across restarts; the command
// history. A game on disk is played as the program plays it: start-up, the
// start of play, typed commands, the program's keys, the exit save.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

#include "engine/defaults.h"
#include "engine/player_files.h"
#include "world/played_game.h"

namespace kv {
namespace {

// Each command of the table changes one part of the state: registers,
// objects, definitions, the engine variables, the map made, changed and
// removed, a new game. After each undo every game file is as it was before
// that command, also after a restart; redo brings each one back.
TEST_F(PlayedGame, UndoPutsBackEveryFileAsItWasBeforeEachCommandAndRedoAgain) {
  const char* const commands[] = {"reg",  "pegar",  "nome", "def",  "ir",
                                  "mapa", "apagar", "mapa", "mais", "novo"};
  Start();
  std::vector<Files> states;
  for (const char* command : commands) {
    states.push_back(StateNow());
    Type(command);
    ASSERT_TRUE(g->reportedErrors.empty()) << command << ": " << g->reportedErrors[0];
  }
  states.push_back(StateNow());
  // The table reaches every kind of file: the map comes, changes and goes.
  EXPECT_FALSE(states[5].count("mapa.bmp"));
  EXPECT_TRUE(states[6].count("mapa.bmp"));
  EXPECT_FALSE(states[7].count("mapa.bmp"));
  EXPECT_NE(states[9].at("mapa.bmp"), states[8].at("mapa.bmp"));
  for (size_t i = 1; i < states.size(); ++i) EXPECT_NE(states[i], states[i - 1]) << i;

  const size_t n = std::size(commands);
  for (size_t k = n; k-- > 0;) {
    SCOPED_TRACE(commands[k]);
    Press("Ctrl+Z");
    ASSERT_TRUE(g->reportedErrors.empty()) << g->reportedErrors[0];
    EXPECT_EQ(GameFiles(), states[k]);
    // Shown as a resumed game: the opening script has run.
    EXPECT_EQ(g->s.scriptName, "abertura");
    if (k == n / 2) Restart();  // the steps outlive the program
  }
  Press("Ctrl+Z");
  EXPECT_EQ(rec.trace, (Lines{"notice Nada para desfazer.", "beep"}));
  EXPECT_EQ(GameFiles(), states[0]);

  for (size_t k = 1; k <= n; ++k) {
    SCOPED_TRACE(commands[k - 1]);
    Press(k % 2 ? "Ctrl+Y" : "Ctrl+Shift+Z");
    EXPECT_EQ(GameFiles(), states[k]);
    if (k == n / 2) Restart();
  }
  rec.trace.clear();
  Press("Ctrl+Y");
  EXPECT_EQ(rec.trace, (Lines{"notice Nada para refazer.", "beep"}));
  EXPECT_EQ(GameFiles(), states[n]);
}

// A notice changes nothing; an undo in memory is also one on disk, and a
// new command after undoing drops what could be redone.
TEST_F(PlayedGame, ANewCommandAfterAnUndoDropsTheRedoSteps) {
  Start();
  Type("reg");
  Type("reg");
  Type("reg");
  EXPECT_EQ(Reg(150), "3");
  Press("Ctrl+Z");
  Press("Ctrl+Z");
  EXPECT_EQ(Reg(150), "1");
  Press("Ctrl+Y");
  EXPECT_EQ(Reg(150), "2");
  Type("pegar");
  rec.trace.clear();
  Press("Ctrl+Y");
  EXPECT_EQ(rec.trace, (Lines{"notice Nada para refazer.", "beep"}));
  EXPECT_EQ(Reg(150), "2");
  // The new command is undone as any other, and so are the two before it.
  Press("Ctrl+Z");
  Press("Ctrl+Z");
  Press("Ctrl+Z");
  EXPECT_EQ(Reg(150), "0");
  Restart();
  EXPECT_EQ(Reg(150), "0");
  Press("Ctrl+Y");
  EXPECT_EQ(Reg(150), "1");
}

// The opening run of a start is no action of the player's; nor is a key
// that does nothing, nor an unknown command that runs no script.
TEST_F(PlayedGame, OnlyRunsThatAPlayersActionStartsTakeSteps) {
  Start();
  Restart();
  Type("XYZ");
  Type("reg");
  Restart();
  Press("Ctrl+Z");
  EXPECT_EQ(Reg(150), "0");
  rec.trace.clear();
  Press("Ctrl+Z");
  EXPECT_EQ(rec.trace, (Lines{"notice Nada para desfazer.", "beep"}));
}

TEST_F(PlayedGame, UndoDepthBoundsTheStepsAndTheirDisk) {
  // The blobs, and the log of the steps apart.
  auto bytesOfSteps = [this] {
    size_t n = 0;
    for (const std::string& f : testing::ScratchFolder::FilesOf(Path(".kvundo/")))
      if (f != "ring") n += testing::ReadAll(Path(".kvundo/" + f)).size();
    return n;
  };
  auto bytesOfLog = [this] { return testing::ReadAll(Path(".kvundo/ring")).size(); };
  SaveBytes(Path("kelvoria.cfg"), "undo_depth = 3\n");
  Start();
  for (int i = 0; i < 6; ++i) Type(i % 2 ? "mais" : "reg");
  const size_t after6 = bytesOfSteps();
  size_t longestLog = 0;
  for (int i = 0; i < 80; ++i) {
    Type(i % 2 ? "mais" : "reg");
    longestLog = std::max(longestLog, bytesOfLog());
  }
  EXPECT_EQ(Reg(150), "43");
  // Steps of the same kind take the same room, however many came before;
  // the log is written afresh before it grows long.
  EXPECT_LE(bytesOfSteps(), after6 + 64);
  EXPECT_LT(longestLog, 12u * 1024);
  Restart();
  for (int i = 0; i < 3; ++i) Press("Ctrl+Z");
  EXPECT_EQ(Reg(150), "42");
  EXPECT_TRUE(g->reportedErrors.empty());
  rec.trace.clear();
  Press("Ctrl+Z");
  EXPECT_EQ(rec.trace, (Lines{"notice Nada para desfazer.", "beep"}));

  // 0 turns undo off: no step is kept, and the folder is left alone.
  SaveBytes(Path("kelvoria.cfg"), "undo_depth = 0\n");
  Restart();
  const size_t kept = bytesOfSteps();
  Type("reg");
  rec.trace.clear();
  Press("Ctrl+Z");
  EXPECT_EQ(rec.trace, (Lines{"notice Nada para desfazer.", "beep"}));
  EXPECT_EQ(bytesOfSteps(), kept);
}

// The command history: newest first with Ctrl+Up, back with Ctrl+Down to
// the line as it was typed, across a restart, in Windows-1252 lines.
TEST_F(PlayedGame, TheCommandHistoryWalksBackAndForthAcrossARestart) {
  Start();
  for (const char* c : {"olhar", "reg", "reg", "a\xE7\xE3o"}) Type(c);
  Restart();
  EXPECT_EQ(testing::ReadAll(Path(kHistoryFile)), "OLHAR\r\nREG\r\nA\xC7\xC3O\r\n");
  g->d.Input.text = "PE";
  const struct {
    const char* key;
    std::string line;
  } walk[] = {
      {"Ctrl+Up", "A\xC7\xC3O"}, {"Ctrl+Up", "REG"},   {"Ctrl+Up", "OLHAR"},
      {"Ctrl+Up", "OLHAR"},      {"Ctrl+Down", "REG"}, {"Ctrl+Down", "A\xC7\xC3O"},
      {"Ctrl+Down", "PE"},       {"Ctrl+Down", "PE"},
  };
  for (const auto& step : walk) {
    Press(step.key);
    EXPECT_EQ(g->d.Input.text, step.line) << step.key;
  }
  // F3 keeps its own last command, which a new program run does not know.
  g->Act([this] { InputKeyUp(*g, Key::F3); });
  EXPECT_EQ(g->d.Input.text, "PE");
  // The newest 200 lines are kept.
  for (int i = 0; i < 205; ++i) Type("X" + std::to_string(i));
  Restart();
  ASSERT_EQ(g->history.lines.size(), 200u);
  EXPECT_EQ(g->history.lines.front(), "X5");
  EXPECT_EQ(g->history.lines.back(), "X204");
}

// The moments a kill may fall between a command's save and the mark of its
// chunk in the steps' log, made by hand: the last chunk counts when the
// game's files hold what its seal says, a chunk never marked that another
// follows (a save that failed) counts for nothing, and so does one cut
// short. The steps then fit the files: each undo goes back one command.
TEST_F(PlayedGame, TheLogsLastChunkCountsOnlyWhenItsSaveWentThrough) {
  const std::string rgs = Path("kelvoria.rgs");
  const struct {
    const char* what;
    bool saved;        // the last command's save went through
    bool cutShort;     // the last chunk ends before its seal
    bool failedFirst;  // the last chunk came once before, never marked
    int regAtStart;
    std::vector<int> afterEachUndo;
  } cases[] = {
      {"killed after the save, before the mark", true, false, false, 2, {1, 0}},
      {"killed before the save", false, false, false, 1, {0}},
      {"a save that failed, then one that went through", true, false, true, 2, {1, 0}},
      {"the chunk cut short by a power cut", true, true, false, 2, {0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(Path(".kvundo"));
    Lines regs = BuiltinRegs();
    regs[150] = "0";
    SaveLines(rgs, regs);
    Start();
    Type("reg");
    const std::string rgsBefore = testing::ReadAll(rgs);
    Type("reg");
    Quit();
    const std::string log = testing::ReadAll(Path(".kvundo/ring"));
    const size_t last = log.rfind("chunk\n");
    ASSERT_NE(last, std::string::npos);
    ASSERT_EQ(log.substr(log.size() - 7), "end\nok\n");
    const std::string unmarked = log.substr(last, log.size() - last - 3);
    std::string edited = log.substr(0, last);
    if (c.failedFirst)
      edited += unmarked + log.substr(last);
    else if (c.cutShort)
      edited += unmarked.substr(0, unmarked.find("seal\n"));
    else
      edited += unmarked;
    SaveBytes(Path(".kvundo/ring"), edited);
    if (!c.saved) SaveBytes(rgs, rgsBefore);

    Start();
    ASSERT_TRUE(g->reportedErrors.empty()) << g->reportedErrors[0];
    EXPECT_EQ(Reg(150), std::to_string(c.regAtStart));
    for (int reg : c.afterEachUndo) {
      Press("Ctrl+Z");
      EXPECT_EQ(Reg(150), std::to_string(reg));
    }
    rec.trace.clear();
    Press("Ctrl+Z");
    EXPECT_EQ(rec.trace, (Lines{"notice Nada para desfazer.", "beep"}));
    Quit();
  }
}

// Commands and undos killed at random moments: the next start finds the
// game's files of one moment and steps that fit them. Each command moves a
// counter on in the registers, the object table and the map; going back
// through every undo step and forward through every redo step, the counter
// falls and rises strictly, and the three always agree.
TEST_F(PlayedGame, KilledAtRandomMomentsOfCommandsAndUndosNeverLeavesAMix) {
  SaveBytes(Path("kelvoria.cfg"), "undo_depth = 6\n");
  QImage wide(1200, 2, QImage::Format_RGB32);
  wide.fill(Qt::white);
  wide.save(QString::fromStdString(Path("base.bmp")), "BMP");
  QImage dot(1, 2, QImage::Format_RGB32);
  dot.setPixel(0, 0, qRgb(255, 0, 0));
  dot.setPixel(0, 1, qRgb(0, 0, 255));  // the corner colour, left out
  dot.save(QString::fromStdString(Path("ponto.bmp")), "BMP");
  Script("comandos", {"PASSO|passo"});
  Script("passo", {"reg+ 150,1", "setobj= chave,tag,#150", "addmap= #150,0,ponto.bmp,mapa.bmp"});

  // The counter of the state played now, checked against the object table
  // and the map.
  auto counter = [this] {
    const int n = std::stoi(Reg(150));
    EXPECT_EQ(g->s.objx.at(5), n == 0 ? "" : Reg(150));
    const Canvas& map = g->d.MapJog.pic;
    if (n > 0) {
      EXPECT_EQ(map.Pixel(n, 0), qRgb(255, 0, 0)) << n;
    }
    EXPECT_EQ(map.Pixel(n + 1, 0), qRgb(255, 255, 255)) << n;
    return n;
  };

  std::mt19937 rng(20250131);
  std::uniform_int_distribution<int> pause(0, 30000);  // microseconds
  for (int round = 0; round < 30; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const unsigned seed = rng();
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(ready[0]);
      std::mt19937 moves(seed);
      Start();
      Type("passo");
      const char byte = 1;
      [[maybe_unused]] ssize_t n = write(ready[1], &byte, 1);
      for (;;) {
        const int m = static_cast<int>(moves() % 8);
        if (m < 5)
          Type("passo");
        else
          PressProgramKey(*g, m < 7 ? "Ctrl+Z" : "Ctrl+Y");
      }
    }
    close(ready[1]);
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    close(ready[0]);
    std::this_thread::sleep_for(std::chrono::microseconds(pause(rng)));
    ASSERT_EQ(kill(pid, SIGKILL), 0);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    Start();
    ASSERT_TRUE(g->reportedErrors.empty()) << g->reportedErrors[0];
    for (const std::string& f : dir.Files())
      EXPECT_TRUE(f == ".kvundo" || f == kHistoryFile || !IsSaveTemporary(f)) << f;
    EXPECT_FALSE(FileExists(Path(kSaveMarker)));
    const int now = counter();
    int last = now, undone = 0;
    for (;;) {
      rec.trace.clear();
      Press("Ctrl+Z");
      ASSERT_TRUE(g->reportedErrors.empty()) << g->reportedErrors[0];
      if (!rec.trace.empty()) break;  // nothing more to undo
      const int n = counter();
      EXPECT_LT(n, last);
      last = n;
      ++undone;
    }
    for (int i = 0; i < undone; ++i) Press("Ctrl+Y");
    EXPECT_EQ(counter(), now);
    last = now;
    for (;;) {
      rec.trace.clear();
      Press("Ctrl+Y");
      if (!rec.trace.empty()) break;  // nothing more to redo
      const int n = counter();
      EXPECT_GT(n, last);
      last = n;
    }
    // Where the next round goes on from: the newest state again.
    Quit();
  }
}

}  // namespace
}  // namespace kv
