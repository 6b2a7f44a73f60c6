// The hold of a running program on its folder: one at a time, a bounded
// wait, and never passed on to a program started from it.
#include "online/program_lock.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <QElapsedTimer>
#include <QProcess>

#include "engine/test_engine.h"

namespace kv {
namespace {

using testing::ScratchFolder;

// Another program that holds the folder's lock until it is killed.
pid_t HoldElsewhere(const std::string& folder) {
  pid_t pid = fork();
  if (pid == 0) {
    ProgramLock lock;
    if (!lock.Take(folder)) _exit(1);
    pause();
    _exit(0);
  }
  usleep(100 * 1000);
  return pid;
}

TEST(ProgramLock, OneHolderAtATimeAndABoundedWait) {
  ScratchFolder dir;
  const pid_t other = HoldElsewhere(dir.path());
  ProgramLock lock;
  QElapsedTimer t;
  t.start();
  EXPECT_FALSE(lock.Take(dir.path(), 300));
  EXPECT_GE(t.elapsed(), 300);
  EXPECT_LT(t.elapsed(), 2000);
  EXPECT_FALSE(lock.held());
  EXPECT_TRUE(lock.heldElsewhere());
  // A folder where no lock file can be made is not another program.
  EXPECT_FALSE(lock.Take(dir / "nao-existe/"));
  EXPECT_FALSE(lock.heldElsewhere());

  // The one waiting can give up at once.
  t.restart();
  int asked = 0;
  EXPECT_FALSE(lock.Take(dir.path(), 30000, [&] { return ++asked < 3; }));
  EXPECT_EQ(asked, 3);
  EXPECT_LT(t.elapsed(), 2000);

  // The holder ends in the middle of the wait: the lock is ours.
  QProcess::startDetached("/bin/sh", {"-c", "sleep 0.3; kill " + QString::number(other)});
  t.restart();
  EXPECT_TRUE(lock.Take(dir.path(), 5000));
  EXPECT_GE(t.elapsed(), 200);
  waitpid(other, nullptr, 0);
  EXPECT_TRUE(lock.held());
  EXPECT_EQ(dir.Files(), std::vector<std::string>{kProgramLockFile});

  // Released, another one takes it.
  lock.Release();
  const pid_t next = HoldElsewhere(dir.path());
  EXPECT_FALSE(ProgramLock().Take(dir.path()));
  kill(next, SIGKILL);
  waitpid(next, nullptr, 0);
}

TEST(ProgramLock, AProgramStartedByTheHolderDoesNotKeepIt) {
  ScratchFolder dir;
  {
    ProgramLock lock;
    ASSERT_TRUE(lock.Take(dir.path()));
    // As the game program starts the updater, and the updater the game.
    ASSERT_TRUE(QProcess::startDetached("/bin/sleep", {"3"}));
  }
  EXPECT_TRUE(ProgramLock().Take(dir.path()));
}

}  // namespace
}  // namespace kv
