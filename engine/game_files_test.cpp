// Game files kept in memory: a file is read, parsed or written again only
// when it changed, and an author's edit between two commands is seen at once.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "engine/test_engine.h"

namespace kv::testing {
namespace {

class KeptFiles : public EngineTest {
 protected:
  // The identity of the file on disk now: a save replaces it by another.
  struct Version {
    ino_t ino = 0;
    long long mtimeNs = 0;
    bool operator==(const Version&) const = default;
  };
  Version Of(const std::string& name) {
    struct stat st {};
    EXPECT_EQ(stat((dir / name).c_str(), &st), 0) << name;
    return {st.st_ino, st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec};
  }
};

TEST_F(KeptFiles, AScriptEditedBetweenTwoCommandsRunsAsEdited) {
  // Each edit comes within the same moment as the run before it and keeps
  // the size; the second one also keeps the modification time.
  Script("s", {"goto b", ":a", "reg= 1,um", "goto fim", ":b", "reg= 1,dois", ":fim"});
  Run("s");
  EXPECT_EQ(Reg(1), "dois");
  Script("s", {"goto a", ":a", "reg= 1,um", "goto fim", ":b", "reg= 1,dois", ":fim"});
  Run("s");
  EXPECT_EQ(Reg(1), "um");

  const Version before = Of("s.scx");
  Script("s", {"goto b", ":b", "reg= 1,tr", "goto fim", ":a", "reg= 1,qua", ":fim"});
  timespec times[2] = {{0, UTIME_OMIT},
                       {before.mtimeNs / 1000000000LL, before.mtimeNs % 1000000000LL}};
  ASSERT_EQ(utimensat(AT_FDCWD, (dir / "s.scx").c_str(), times, 0), 0);
  Run("s");
  EXPECT_EQ(Reg(1), "tr");

  // Labels are those of the script as it is now; the first of a name counts.
  Script("s", {"goto x", "reg= 1,nunca", "  :x  ", "reg= 1,primeiro", "goto fim", ":x",
               "reg= 1,segundo", ":fim"});
  Run("s");
  EXPECT_EQ(Reg(1), "primeiro");

  // A script gone runs the lines loaded last, as it always did.
  std::filesystem::remove(dir / "s.scx");
  Reg(1) = "";
  Run("s");
  EXPECT_EQ(Reg(1), "primeiro");
  EXPECT_TRUE(e.reportedErrors.empty());
}

TEST_F(KeptFiles, ASaveWritesOnlyTheFilesWhoseBytesChanged) {
  Script("muda", {"reg+ 5,1"});
  Script("igual", {"reg= 6,x"});
  Run("muda");
  const Version regs = Of("kelvoria.rgs"), objs = Of("kelvoria.obx");

  Run("muda");  // the registers changed, the objects did not
  EXPECT_NE(Of("kelvoria.rgs"), regs);
  EXPECT_EQ(Of("kelvoria.obx"), objs);
  const Version regs2 = Of("kelvoria.rgs");

  Run("igual");  // register 6 changes once,
  const Version regs3 = Of("kelvoria.rgs");
  EXPECT_NE(regs3, regs2);
  Run("igual");  // and then nothing
  EXPECT_EQ(Of("kelvoria.rgs"), regs3);

  // A file changed behind the program's back no longer holds the table: the
  // next save writes it again, whole.
  const std::string table = ReadAll(dir / "kelvoria.rgs");
  SaveLines(dir / "kelvoria.rgs", {"outro"});
  Run("igual");
  EXPECT_EQ(ReadAll(dir / "kelvoria.rgs"), table);
  std::filesystem::remove(dir / "kelvoria.obx");
  Run("igual");
  EXPECT_TRUE(std::filesystem::exists(dir / "kelvoria.obx"));
}

}  // namespace
}  // namespace kv::testing
