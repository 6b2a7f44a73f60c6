// Saves that belong together are written as one set: whatever stops them
// (a crash, a full disk, a file-size limit, a kill at any moment), the next
// start finds the files of one save, and no temporary file of ours.
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <random>
#include <thread>

#include "engine/errors.h"
#include "engine/saves.h"
#include "engine/test_engine.h"

namespace kv::testing {
namespace {

// The folder's files that are neither temporary files of ours nor the marker.
std::vector<std::string> Kept(const ScratchFolder& dir) {
  std::vector<std::string> out;
  for (const std::string& f : dir.Files())
    if (!IsSaveTemporary(f) && f != kSaveMarker) out.push_back(f);
  return out;
}

bool AnyLeft(const ScratchFolder& dir) { return Kept(dir).size() != dir.Files().size(); }

TEST(Saves, TheTemporaryFilesOfOursAreKnownByTheirNames) {
  const struct {
    const char* name;
    bool ours;
  } cases[] = {
      {".kelvoria.rgs.kvtmp.a1B2c3", true},
      {".kvsave.kvtmp.ZZZZZZ", true},
      {".kvdl.Qx81aa", true},
      {"kelvoria.rgs", false},
      {".kelvoria.rgs.a1B2c3", false},
      {".kvdl.abc", false},
      {"x.kvtmp.abcdef", false},
      {".kvtmp.abcdef", false},
      {".hidden", false},
      {kSaveMarker, false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsSaveTemporary(c.name), c.ours) << c.name;
}

TEST(Saves, ASetReplacesEveryFileAndLeavesNothingElse) {
  ScratchFolder dir;
  SaveSet(dir.path(), {{dir / "a.rgs", "1\r\n"}, {dir / "a.obx", "1\r\n"}});
  SaveSet(dir.path(),
          {{dir / "a.rgs", "2\r\n"}, {dir / "a.obx", "2\r\n"}, {dir / "a.ini", "x\r\n"}});
  EXPECT_EQ(ReadAll(dir / "a.rgs"), "2\r\n");
  EXPECT_EQ(ReadAll(dir / "a.obx"), "2\r\n");
  EXPECT_EQ(ReadAll(dir / "a.ini"), "x\r\n");
  EXPECT_EQ(dir.Files(), (std::vector<std::string>{"a.ini", "a.obx", "a.rgs"}));
}

// A set may remove files and reach into a hidden folder of its folder (the
// undo steps' record); a file of no sync of its own is still all or
// nothing with the rest.
TEST(Saves, ASetRemovesFilesAndWritesIntoAHiddenFolder) {
  ScratchFolder dir;
  ASSERT_EQ(mkdir((dir / ".kvundo").c_str(), 0755), 0);
  SaveSet(dir.path(), {{dir / "a.rgs", "1\r\n"}, {dir / "mapa.bmp", "BM"}});
  SaveFile gone{dir / "mapa.bmp", ""};
  gone.remove = true;
  SaveFile light{dir / ".kvundo/ring", "steps\n"};
  light.sync = false;
  SaveSet(dir.path(), {{dir / "a.rgs", "2\r\n"}, gone, light});
  EXPECT_EQ(ReadAll(dir / "a.rgs"), "2\r\n");
  EXPECT_EQ(ReadAll(dir / ".kvundo/ring"), "steps\n");
  EXPECT_EQ(dir.Files(), (std::vector<std::string>{".kvundo", "a.rgs"}));
  EXPECT_EQ(ScratchFolder::FilesOf(dir / ".kvundo"), std::vector<std::string>{"ring"});
  // A removal of a file that is not there is no failure; a file outside the
  // folder, or in a folder that is not hidden, is refused before anything.
  SaveSet(dir.path(), {{dir / "a.rgs", "3\r\n"}, gone});
  EXPECT_EQ(ReadAll(dir / "a.rgs"), "3\r\n");
  ASSERT_EQ(mkdir((dir / "sub").c_str(), 0755), 0);
  for (const std::string& outside : {dir / "sub/x", dir / "../x", std::string("/tmp/x")})
    EXPECT_THROW(SaveSet(dir.path(), {{dir / "a.rgs", "4\r\n"}, {outside, "x"}}), EngineError)
        << outside;
  EXPECT_EQ(ReadAll(dir / "a.rgs"), "3\r\n");
}

// A new file (a screenshot) never takes the place of another: a taken name
// gets "-2", "-3" ..., each written whole, and nothing else is left.
TEST(Saves, ANewFileNeverReplacesAnother) {
  ScratchFolder dir;
  SaveBytes(dir / "foto-3.png", "old");
  EXPECT_EQ(SaveNew(dir.path(), "foto", ".png", "one"), dir / "foto.png");
  EXPECT_EQ(SaveNew(dir.path(), "foto", ".png", "two"), dir / "foto-2.png");
  EXPECT_EQ(SaveNew(dir.path(), "foto", ".png", "three"), dir / "foto-4.png");
  EXPECT_EQ(dir.Files(),
            (std::vector<std::string>{"foto-2.png", "foto-3.png", "foto-4.png", "foto.png"}));
  EXPECT_EQ(ReadAll(dir / "foto.png"), "one");
  EXPECT_EQ(ReadAll(dir / "foto-2.png"), "two");
  EXPECT_EQ(ReadAll(dir / "foto-3.png"), "old");
  EXPECT_EQ(ReadAll(dir / "foto-4.png"), "three");
  // A folder that cannot be written fails with the file's name.
  try {
    SaveNew(dir / "nada/", "foto", ".png", "x");
    FAIL() << "no error";
  } catch (const EngineError& e) {
    EXPECT_NE(std::string(e.what()).find("foto.png"), std::string::npos) << e.what();
  }
}

// The folder as a crash at each step of a set leaves it, and what the next
// start makes of it: the old save, or the new one, whole.
TEST(Saves, TheNextStartCompletesACommittedSetAndRollsBackAnyOther) {
  enum Step { TemporariesOnly, Committed, OneRenamed, AllRenamed, MarkerCutShort };
  const struct {
    Step crashedAt;
    const char* rgs;
    const char* obx;
  } cases[] = {
      {TemporariesOnly, "old", "old"}, {Committed, "new", "new"},      {OneRenamed, "new", "new"},
      {AllRenamed, "new", "new"},      {MarkerCutShort, "old", "old"},
  };
  for (const auto& c : cases) {
    ScratchFolder dir;
    SaveLines(dir / "k.rgs", {"old"});
    SaveLines(dir / "k.obx", {"old"});
    SaveLines(dir / ".k.rgs.kvtmp.aaaaaa", {"new"});
    SaveLines(dir / ".k.obx.kvtmp.bbbbbb", {"new"});
    static const char kMarker[] =
        "kvsave 1\0.k.rgs.kvtmp.aaaaaa\0k.rgs\0.k.obx.kvtmp.bbbbbb\0k.obx\0fim\0";
    std::string marker(kMarker, sizeof kMarker - 1);
    if (c.crashedAt == MarkerCutShort) marker.resize(40);
    if (c.crashedAt != TemporariesOnly) SaveBytes(dir / kSaveMarker, marker);
    if (c.crashedAt == OneRenamed || c.crashedAt == AllRenamed) {
      ASSERT_EQ(rename((dir / ".k.rgs.kvtmp.aaaaaa").c_str(), (dir / "k.rgs").c_str()), 0);
    }
    if (c.crashedAt == AllRenamed) {
      ASSERT_EQ(rename((dir / ".k.obx.kvtmp.bbbbbb").c_str(), (dir / "k.obx").c_str()), 0);
    }

    RecoverSaves(dir.path());
    EXPECT_EQ(ReadAll(dir / "k.rgs"), std::string(c.rgs) + "\r\n") << c.crashedAt;
    EXPECT_EQ(ReadAll(dir / "k.obx"), std::string(c.obx) + "\r\n") << c.crashedAt;
    EXPECT_EQ(dir.Files(), (std::vector<std::string>{"k.obx", "k.rgs"})) << c.crashedAt;
  }
}

// A committed set that removes a file and writes into the hidden folder is
// completed by the next start as any other.
TEST(Saves, TheNextStartCompletesRemovalsAndTheHiddenFolder) {
  ScratchFolder dir;
  ASSERT_EQ(mkdir((dir / ".kvundo").c_str(), 0755), 0);
  SaveLines(dir / "k.rgs", {"old"});
  SaveLines(dir / "mapa.bmp", {"old"});
  SaveLines(dir / ".k.rgs.kvtmp.aaaaaa", {"new"});
  SaveLines(dir / ".kvundo/.ring.kvtmp.bbbbbb", {"new"});
  static const char kMarker[] =
      "kvsave 1\0.k.rgs.kvtmp.aaaaaa\0k.rgs\0\0mapa.bmp\0"
      ".kvundo/.ring.kvtmp.bbbbbb\0.kvundo/ring\0fim\0";
  SaveBytes(dir / kSaveMarker, std::string(kMarker, sizeof kMarker - 1));
  RecoverSaves(dir.path());
  EXPECT_EQ(ReadAll(dir / "k.rgs"), "new\r\n");
  EXPECT_EQ(ReadAll(dir / ".kvundo/ring"), "new\r\n");
  EXPECT_EQ(dir.Files(), (std::vector<std::string>{".kvundo", "k.rgs"}));
}

TEST(Saves, AMarkerNeverRenamesOutsideTheFolderOrOntoAnythingButOurTemporaries) {
  ScratchFolder dir;
  SaveLines(dir / "k.rgs", {"old"});
  SaveLines(dir / "plain.txt", {"mine"});
  static const char kMarker[] = "kvsave 1\0plain.txt\0k.rgs\0fim\0";
  const std::string marker(kMarker, sizeof kMarker - 1);
  SaveBytes(dir / kSaveMarker, marker);
  RecoverSaves(dir.path());
  EXPECT_EQ(ReadAll(dir / "k.rgs"), "old\r\n");
  EXPECT_EQ(ReadAll(dir / "plain.txt"), "mine\r\n");
  // Nor into a folder that is not a hidden one of its own, nor across
  // folders, nor removes anything outside: such a marker is ignored whole.
  ASSERT_EQ(mkdir((dir / "sub").c_str(), 0755), 0);
  SaveLines(dir / "sub/.k.rgs.kvtmp.cccccc", {"new"});
  SaveLines(dir / ".k.rgs.kvtmp.dddddd", {"new"});
  static const char* const kBad[] = {
      "kvsave 1\0sub/.k.rgs.kvtmp.cccccc\0sub/k.rgs\0fim\0",
      "kvsave 1\0.k.rgs.kvtmp.dddddd\0.kvundo/k.rgs\0fim\0",
      "kvsave 1\0\0../plain.txt\0fim\0",
      "kvsave 1\0\0..\0fim\0",
      "kvsave 1\0.k.rgs.kvtmp.dddddd\0k.rgs\0\0plain.txt\0\0.a/b/c\0fim\0",
  };
  for (const char* bad : kBad) {
    size_t n = 0;
    while (std::string_view(bad + n, 3) != "fim") n += std::strlen(bad + n) + 1;
    SaveBytes(dir / kSaveMarker, std::string(bad, n + 4));
    SaveLines(dir / ".k.rgs.kvtmp.dddddd", {"new"});
    RecoverSaves(dir.path());
    EXPECT_EQ(ReadAll(dir / "k.rgs"), "old\r\n") << bad;
    EXPECT_EQ(ReadAll(dir / "plain.txt"), "mine\r\n") << bad;
  }
  EXPECT_EQ(ReadAll(dir / "sub/.k.rgs.kvtmp.cccccc"), "new\r\n");
}

// Runs `body` in a child process that may write only `limit` bytes to any
// file; returns its exit status (the body's result, 0 for success).
int InChildWithFileSizeLimit(rlim_t limit, const std::function<int()>& body) {
  pid_t pid = fork();
  if (pid == 0) {
    struct rlimit lim = {limit, limit};
    setrlimit(RLIMIT_FSIZE, &lim);
    _exit(body());
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

// A disk that fills while the second file of a set is written: the error
// names that file, and the old set is there as it was. The program's start
// makes the limit a failed write rather than a signal that ends it.
TEST(Saves, ADiskFullInTheMiddleOfASetKeepsTheOldSet) {
  ScratchFolder dir;
  SaveSet(dir.path(), {{dir / "k.rgs", "old\r\n"}, {dir / "k.obx", "old\r\n"}});
  const int status = InChildWithFileSizeLimit(4096, [&dir] {
    StartSaves(dir.path());
    try {
      SaveSet(dir.path(), {{dir / "k.rgs", "new\r\n"}, {dir / "k.obx", std::string(10000, 'x')}});
    } catch (const EngineError& e) {
      return std::string(e.what()).find("k.obx") != std::string::npos ? 0 : 2;
    }
    return 1;
  });
  EXPECT_EQ(status, 0) << "1: no failure; 2: the error names another file; 125: killed by SIGXFSZ";
  EXPECT_EQ(ReadAll(dir / "k.rgs"), "old\r\n");
  EXPECT_EQ(ReadAll(dir / "k.obx"), "old\r\n");
  EXPECT_EQ(dir.Files(), (std::vector<std::string>{"k.obx", "k.rgs"}));
}

TEST(Saves, AFolderWhereAFileShouldBeFailsTheSetBeforeAnythingChanges) {
  ScratchFolder dir;
  SaveLines(dir / "k.obx", {"old"});
  ASSERT_EQ(mkdir((dir / "k.rgs").c_str(), 0755), 0);
  try {
    SaveSet(dir.path(), {{dir / "k.obx", "new\r\n"}, {dir / "k.rgs", "new\r\n"}});
    FAIL() << "no error";
  } catch (const EngineError& e) {
    EXPECT_NE(std::string(e.what()).find("k.rgs"), std::string::npos) << e.what();
  }
  EXPECT_EQ(ReadAll(dir / "k.obx"), "old\r\n");
  EXPECT_EQ(dir.Files(), (std::vector<std::string>{"k.obx", "k.rgs"}));
}

// The engine's saves at the end of a run, killed at random moments of a loop
// of runs: after each kill the next start finds the register file and the
// object table of the same run, and no temporary file.
void CopyCounterIntoObjects(Call& c) { c.s.objx.assign(8, c.s.regs.at(1)); }
const Command kCounterCommands[] = {
    {"objcopy", CopyCounterIntoObjects, {}, "Fills the object table with register 1."}};

TEST(Saves, KilledAtRandomMomentsOfSavingRunsNeverLeavesAMixedSet) {
  ScratchFolder dir;
  WriteScript(dir / "t.scx", {"reg+ 1,1", "objcopy"});
  std::mt19937 rng(20240611);
  std::uniform_int_distribution<int> pause(0, 20000);  // microseconds
  int lastRun = 0;
  for (int round = 0; round < 50; ++round) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(ready[0]);
      TestEngine e;
      e.SetProgramPath(dir / "kelvoria");
      e.LoadStartupDefs();
      e.dispatch.Register(kCounterCommands);
      StartSaves(dir.path());
      ReadLines(dir / "kelvoria.rgs", e.s.regs);
      if (e.s.regs.size() < 2) e.s.regs.assign(2, "0");
      e.Act([&e] { e.RunScript("t"); });
      // The kill comes at a random moment of the runs after the first.
      const char byte = 1;
      [[maybe_unused]] ssize_t n = write(ready[1], &byte, 1);
      for (;;) {
        e.log.clear();
        e.Act([&e] { e.RunScript("t"); });
      }
    }
    close(ready[1]);
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1) << "round " << round;
    close(ready[0]);
    std::this_thread::sleep_for(std::chrono::microseconds(pause(rng)));
    ASSERT_EQ(kill(pid, SIGKILL), 0);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "round " << round;

    StartSaves(dir.path());  // what the next start does first
    EXPECT_FALSE(AnyLeft(dir)) << "round " << round;
    Lines regs, objx;
    ASSERT_TRUE(ReadLines(dir / "kelvoria.rgs", regs)) << "round " << round;
    ASSERT_TRUE(ReadLines(dir / "kelvoria.obx", objx)) << "round " << round;
    ASSERT_GE(regs.size(), 2u);
    EXPECT_EQ(objx, Lines(8, regs[1])) << "round " << round;
    const int run = std::stoi(regs[1]);
    EXPECT_GT(run, lastRun) << "round " << round;
    lastRun = run;
  }
}

TEST(Saves, ANameOutsideTheGameFolderIsRefusedAndNothingIsWritten) {
  ScratchFolder dir;
  TestEngine e;
  e.SetProgramPath(dir / "jogo/kelvoria");
  ASSERT_EQ(mkdir((dir / "jogo").c_str(), 0755), 0);
  const Lines table = {"a"};
  for (const char* name : {"../fora.rgs", "sub/x.rgs", "..", "a\\b.rgs"}) {
    try {
      e.SaveTables({{"ok.rgs", &table}, {name, &table}});
      ADD_FAILURE() << name << ": no error";
    } catch (const EngineError& err) {
      EXPECT_NE(std::string(err.what()).find(name), std::string::npos) << err.what();
    }
  }
  EXPECT_EQ(dir.Files(), std::vector<std::string>{"jogo"});
  EXPECT_TRUE(std::filesystem::is_empty(dir / "jogo"));
}

TEST(Saves, GameFileNames) {
  const struct {
    std::string name;
    bool allowed;
  } cases[] = {
      {"kelvoria.rgs", true},
      {"porta 2.png", true},
      {"a.b.c", true},
      {"", false},
      {"../x.scx", false},
      {"..", false},
      {"a/b.scx", false},
      {"/etc/passwd", false},
      {"a\\b.scx", false},
      {"x..scx", false},
      {std::string("a\0b", 3), false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsGameFileName(c.name), c.allowed) << c.name;
}

}  // namespace
}  // namespace kv::testing
