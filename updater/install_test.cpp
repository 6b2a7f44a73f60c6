// Putting the new program in place: whole and executable, and a crash at
// any moment of it leaves the old program or the new one.
#include "updater/install.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include <gtest/gtest.h>

#include "engine/test_engine.h"

namespace kv {
namespace {

using testing::ReadAll;
using testing::ScratchFolder;

mode_t ModeOf(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

void WriteProgram(const std::string& path, const std::string& bytes) {
  SaveBytes(path, bytes);
  chmod(path.c_str(), 0755);
}

TEST(InstallProgram, ReplacesTheProgramWholeAndExecutable) {
  ScratchFolder dir;
  WriteProgram(dir / "kelvoria", "velho");
  // Left by an install that was cut short, and a link planted at the
  // temporary name: neither is written through.
  SaveBytes(dir / "fora", "fora");
  SaveBytes(dir / InstallTempName("kelvoria"), "meio");
  ASSERT_TRUE(InstallProgram(dir.path(), "kelvoria", "novo programa"));
  EXPECT_EQ(ReadAll(dir / "kelvoria"), "novo programa");
  EXPECT_EQ(ModeOf(dir / "kelvoria"), 0755u);
  EXPECT_EQ(dir.Files(), (std::vector<std::string>{"fora", "kelvoria"}));

  symlink((dir / "fora").c_str(), (dir / InstallTempName("kelvoria")).c_str());
  ASSERT_TRUE(InstallProgram(dir.path(), "kelvoria", "outro"));
  EXPECT_EQ(ReadAll(dir / "fora"), "fora");
  EXPECT_EQ(ReadAll(dir / "kelvoria"), "outro");

  // Where there was no program, there is one now.
  ASSERT_TRUE(InstallProgram(dir.path(), "novo", "x"));
  EXPECT_EQ(ModeOf(dir / "novo"), 0755u);
}

TEST(InstallProgram, ADiskFullLeavesTheOldProgram) {
  ScratchFolder dir;
  WriteProgram(dir / "kelvoria", "velho");
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    signal(SIGXFSZ, SIG_IGN);
    struct rlimit lim = {4096, 4096};
    setrlimit(RLIMIT_FSIZE, &lim);
    _exit(InstallProgram(dir.path(), "kelvoria", std::string(100000, 'n')) ? 1 : 0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the install did not fail";
  EXPECT_EQ(ReadAll(dir / "kelvoria"), "velho");
  EXPECT_EQ(ModeOf(dir / "kelvoria"), 0755u);
  EXPECT_EQ(dir.Files(), std::vector<std::string>{"kelvoria"});
}

// The install runs in a child that is killed after a random delay, from
// before it starts to after it ends, many times.
TEST(InstallProgram, AKillAtAnyMomentLeavesTheOldOrTheNewProgram) {
  ScratchFolder dir;
  const std::string oldProgram = "velho" + std::string(4 << 20, 'v');
  const std::string newProgram = "novo" + std::string(6 << 20, 'n');
  const std::string path = dir / "kelvoria";

  // How long one install takes here.
  WriteProgram(path, oldProgram);
  auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(InstallProgram(dir.path(), "kelvoria", newProgram));
  const auto took = std::chrono::duration_cast<std::chrono::microseconds>(
      std::chrono::steady_clock::now() - start);

  std::mt19937 random(20231);
  std::uniform_int_distribution<int64_t> delay(0, took.count() * 3 / 2);
  int sawOld = 0, sawNew = 0;
  for (int i = 0; i < 120; ++i) {
    WriteProgram(path, oldProgram);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) _exit(InstallProgram(dir.path(), "kelvoria", newProgram) ? 0 : 1);
    std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    const std::string now = ReadAll(path);
    ASSERT_TRUE(now == oldProgram || now == newProgram)
        << "try " << i << ": " << now.size() << " bytes";
    ASSERT_EQ(ModeOf(path) & 0111, 0111u) << "try " << i;
    (now == oldProgram ? sawOld : sawNew)++;
  }
  // The kills fell both before and after the rename.
  EXPECT_GT(sawOld, 0);
  EXPECT_GT(sawNew, 0);
  // At most the one temporary file, which the next install replaces.
  EXPECT_LE(dir.Files().size(), 2u);
  ASSERT_TRUE(InstallProgram(dir.path(), "kelvoria", newProgram));
  EXPECT_EQ(dir.Files(), std::vector<std::string>{"kelvoria"});
}

}  // namespace
}  // namespace kv
