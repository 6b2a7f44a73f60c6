// The per-user copy of a game: what the first start copies, and what a
// later start brings in from a newer installed game and what it leaves.
#include "world/player_copy.h"

#include <fcntl.h>
#include <sys/stat.h>

#include "engine/test_engine.h"

namespace kv {
namespace {

using testing::ReadAll;
using testing::ScratchFolder;

class PlayerCopyTest : public ::testing::Test {
 protected:
  // A file of the installed game, `age` seconds old.
  void Install(const std::string& name, const std::string& bytes, int age = 1000) {
    SaveBytes(installed / name, bytes);
    Age(installed / name, age);
  }
  static void Age(const std::string& path, int seconds) {
    timespec times[2];
    clock_gettime(CLOCK_REALTIME, &times[0]);
    times[0].tv_sec -= seconds;
    times[1] = times[0];
    utimensat(AT_FDCWD, path.c_str(), times, 0);
  }
  static long long MTime(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec
                                        : -1;
  }
  CopyOutcome Refresh() { return RefreshPlayerCopy(installed.path(), player, "kelvoria"); }

  ScratchFolder installed, home;
  std::string player = home / "kelvoria/kelvoria/";
};

TEST_F(PlayerCopyTest, TheFirstStartCopiesTheGameAndNothingOfARun) {
  for (const char* name : {"kelvoria.ini", "kelvoria.rgs", "kelvoria.obz", "kelvoria.obx",
                           "abertura.scx", "praia.jpg", "chave.obj", "mapa.bmp"})
    Install(name, std::string("conteudo de ") + name);
  // What no player's copy takes: the programs, the settings and the lock,
  // what a run writes, hidden files.
  for (const char* name :
       {"kelvoria", "novaxe", "kelvoria.cfg", "kelvoria-player.cfg", "kelvoria.lock", "debug.txt",
        "tmp.htm", "vrskvr.txt", "kelvoria.zpp", "kelvoria.zpp.sig", "sessao.txt", ".kvhist"})
    Install(name, "x");
  std::filesystem::create_directories(installed / ".kvundo");
  std::filesystem::create_directories(installed / "pasta");

  const CopyOutcome first = Refresh();
  EXPECT_TRUE(first.created);
  const std::vector<std::string> game = {"abertura.scx", "chave.obj",    "kelvoria.ini",
                                         "kelvoria.obx", "kelvoria.obz", "kelvoria.rgs",
                                         "mapa.bmp",     "praia.jpg"};
  EXPECT_EQ(first.copied, game);
  std::vector<std::string> inFolder = game;
  inFolder.insert(inFolder.begin(), kCopyNote);
  EXPECT_EQ(ScratchFolder::FilesOf(player), inFolder);
  for (const std::string& name : game) {
    EXPECT_EQ(ReadAll(player + name), ReadAll(installed / name)) << name;
    EXPECT_EQ(MTime(player + name), MTime(installed / name)) << name;
  }

  // Nothing changed: nothing to do.
  const CopyOutcome again = Refresh();
  EXPECT_FALSE(again.created);
  EXPECT_TRUE(again.copied.empty());
  EXPECT_TRUE(again.kept.empty());
}

TEST_F(PlayerCopyTest, ALaterStartBringsInTheNewGameAndKeepsWhatPlayMade) {
  Install("kelvoria.ini", "kelvoria\r\n");
  for (const char* name : {"kelvoria.rgs", "a.scx", "b.scx", "c.scx", "d.scx"})
    Install(name, std::string("v1 ") + name);
  Refresh();

  // Play: the registers saved, a map drawn, a script downloaded, a file lost.
  SaveBytes(player + "kelvoria.rgs", "jogando");
  SaveBytes(player + "mapa.bmp", "mapa");
  SaveBytes(player + "b.scx", "baixado");
  RemoveFile(player + "d.scx");
  // A newer package.
  for (const char* name : {"kelvoria.rgs", "a.scx", "b.scx", "novo.scx"})
    Install(name, std::string("v2 ") + name, 10);

  const CopyOutcome later = Refresh();
  EXPECT_EQ(later.copied, (std::vector<std::string>{"a.scx", "d.scx", "novo.scx"}));
  EXPECT_EQ(later.kept, (std::vector<std::string>{"b.scx", "kelvoria.rgs"}));
  EXPECT_EQ(ReadAll(player + "a.scx"), "v2 a.scx");
  EXPECT_EQ(ReadAll(player + "novo.scx"), "v2 novo.scx");
  EXPECT_EQ(ReadAll(player + "d.scx"), "v1 d.scx");
  EXPECT_EQ(ReadAll(player + "c.scx"), "v1 c.scx");
  EXPECT_EQ(ReadAll(player + "b.scx"), "baixado");
  EXPECT_EQ(ReadAll(player + "kelvoria.rgs"), "jogando");
  EXPECT_EQ(ReadAll(player + "mapa.bmp"), "mapa");

  // An older package's file is the installed game too.
  Install("a.scx", "v0 a.scx", 5000);
  EXPECT_EQ(Refresh().copied, std::vector<std::string>{"a.scx"});
  EXPECT_EQ(ReadAll(player + "a.scx"), "v0 a.scx");
}

// The saves of the game the definitions name are the player's even before
// play touched them; other files in the same state follow the package.
TEST_F(PlayerCopyTest, TheSavesOfTheGameNamedByTheDefinitionsAreNeverReplaced) {
  Install("kelvoria.ini", "0\r\n1\r\n2\r\n3\r\noutro\r\n");
  for (const char* name : {"outro.ini", "outro.rgs", "outro.obz", "outro.obx", "outro.scx"})
    Install(name, "v1");
  Refresh();
  for (const char* name :
       {"kelvoria.ini", "outro.ini", "outro.rgs", "outro.obz", "outro.obx", "outro.scx"})
    Install(name, "v2", 10);
  const CopyOutcome later = Refresh();
  EXPECT_EQ(later.copied, std::vector<std::string>{"outro.scx"});
  for (const char* name : {"outro.ini", "outro.rgs", "outro.obz", "outro.obx"})
    EXPECT_EQ(ReadAll(player + name), "v1") << name;
}

// A start that ended before it noted what it copied: the files that are
// the installed ones are known again and follow the next package.
TEST_F(PlayerCopyTest, ACopyWhoseNoteWasLostIsKnownByItsTimeAndSize) {
  Install("a.scx", "v1");
  Install("b.scx", "v1");
  Refresh();
  RemoveFile(player + kCopyNote);
  SaveBytes(player + "b.scx", "v9");  // the player's, now
  Refresh();
  Install("a.scx", "v2", 10);
  Install("b.scx", "v2", 10);
  const CopyOutcome later = Refresh();
  EXPECT_EQ(later.copied, std::vector<std::string>{"a.scx"});
  EXPECT_EQ(later.kept, std::vector<std::string>{"b.scx"});
}

TEST_F(PlayerCopyTest, AFolderThatCannotBeMadeIsNamedInTheFailure) {
  Install("a.scx", "v1");
  SaveBytes(home / "arquivo", "x");
  try {
    RefreshPlayerCopy(installed.path(), home / "arquivo/jogo/", "kelvoria");
    ADD_FAILURE() << "no failure";
  } catch (const std::exception& e) {
    EXPECT_NE(std::string(e.what()).find(home / "arquivo/jogo/"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace kv
