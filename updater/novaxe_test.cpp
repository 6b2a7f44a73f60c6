// The updater program itself, run as the game program runs it, in a folder
// of its own with a game program that notes when it starts.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <map>
#include <random>

#include <gtest/gtest.h>

#include "engine/test_engine.h"
#include "online/program_lock.h"
#include "online/signature.h"

namespace kv {
namespace {

using testing::ReadAll;
using testing::ScratchFolder;

const char* kToken = "kv7x2q9";

// A game program: a script that writes who it is (and its arguments) to
// "started" in its folder.
std::string Program(const std::string& who, size_t padding = 0) {
  return "#!/bin/sh\necho \"" + who + " $*\" > \"$(dirname \"$0\")/started\"\nexit 0\n" +
         std::string(padding, '#');
}

struct FileState {
  std::string bytes;
  mode_t mode;
  bool operator==(const FileState&) const = default;
};

class NovaxeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The updater finds its folder from its own program file.
    if (link(KV_NOVAXE, (dir_ / "novaxe").c_str()) != 0) {
      std::string bytes;
      ReadBytes(KV_NOVAXE, bytes);
      SaveBytes(dir_ / "novaxe", bytes);
    }
    chmod((dir_ / "novaxe").c_str(), 0755);
    key_ = MakeKeyPair();
    SaveBytes(dir_ / "kelvoria.cfg",
              "updater_token = " + std::string(kToken) + "\nupdate_key = " + key_.publicKey + "\n");
    WriteProgram(Program("velho"));
    WritePackage(Program("novo"));
  }

  void WriteProgram(const std::string& bytes) {
    SaveBytes(dir_ / "kelvoria", bytes);
    chmod((dir_ / "kelvoria").c_str(), 0755);
  }
  void WritePackage(const std::string& bytes, const std::string* signature = nullptr) {
    SaveBytes(dir_ / "kelvoria.zpp", bytes);
    SaveBytes(dir_ / "kelvoria.zpp.sig",
              signature ? *signature : *SignBytes(bytes, key_.secretKey) + "\r\n");
  }

  std::map<std::string, FileState> Snapshot() {
    std::map<std::string, FileState> out;
    for (const std::string& f : dir_.Files()) {
      struct stat st;
      stat((dir_ / f).c_str(), &st);
      out[f] = {ReadAll(dir_ / f), st.st_mode};
    }
    return out;
  }

  // Runs the updater to its end; false when it did not end in time.
  bool Run(const QStringList& args, int limitMs = 20000) {
    QProcess p;
    p.setStandardErrorFile(QProcess::nullDevice());
    p.start(QString::fromStdString(dir_ / "novaxe"), args);
    return p.waitForFinished(limitMs);
  }

  // What the started game program wrote; empty when it has not started.
  std::string Started(int waitMs = 5000) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < waitMs) {
      const std::string s = ReadAll(dir_ / "started");
      if (!s.empty()) return s;
      QThread::msleep(20);
    }
    return "";
  }

  ScratchFolder dir_;
  KeyPair key_;
};

TEST_F(NovaxeTest, TheWrongTokenOrMissingArgumentsTouchNoFileAndStartNothing) {
  const auto before = Snapshot();
  const QStringList cases[] = {
      {},
      {"errado", "kelvoria", "kelvoria.zpp"},
      {QString(kToken).toLower() + "x", "kelvoria", "kelvoria.zpp"},
      {kToken},
      {kToken, "kelvoria"},
      {kToken, "../kelvoria", "kelvoria.zpp"},
      {kToken, "kelvoria", "../kelvoria.zpp"},
      {kToken, "kelvoria", "kelvoria"},  // the package may not be the program
      {kToken, "kelvoria", "kelvoria.cfg"},
  };
  for (const QStringList& args : cases) {
    SCOPED_TRACE(args.join(' ').toStdString());
    ASSERT_TRUE(Run(args));
    EXPECT_EQ(Started(300), "");
    EXPECT_EQ(Snapshot(), before);
  }
}

TEST_F(NovaxeTest, WithoutAPackageItOnlyStartsTheProgramWithoutArguments) {
  RemoveFile(dir_ / "kelvoria.zpp");
  RemoveFile(dir_ / "kelvoria.zpp.sig");
  auto before = Snapshot();
  ASSERT_TRUE(Run({kToken, "kelvoria", "kelvoria.zpp", "mais", "ainda mais"}));
  EXPECT_EQ(Started(), "velho \n");
  auto after = Snapshot();
  after.erase("started");
  after.erase(kProgramLockFile);
  EXPECT_EQ(after, before);
}

TEST_F(NovaxeTest, ASignedPackageIsInstalledAndTheNewProgramStarted) {
  ASSERT_TRUE(Run({kToken, "kelvoria", "kelvoria.zpp"}));
  EXPECT_EQ(Started(), "novo \n");
  EXPECT_EQ(ReadAll(dir_ / "kelvoria"), Program("novo"));
  struct stat st;
  ASSERT_EQ(stat((dir_ / "kelvoria").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0755u);
  // The package is not installed a second time by a later download.
  EXPECT_EQ(dir_.Files(), (std::vector<std::string>{"kelvoria", "kelvoria.cfg", kProgramLockFile,
                                                    "novaxe", "started"}));
}

TEST_F(NovaxeTest, ABadPackageInstallsNothingAndTheOldProgramStarts) {
  const std::string good = Program("novo");
  const std::string goodSignature = *SignBytes(good, key_.secretKey);
  std::string flipped = good;
  flipped[3] ^= 0x20;
  const std::string otherKey = *SignBytes(good, MakeKeyPair().secretKey);
  const std::string otherPackage = *SignBytes(Program("outro"), key_.secretKey);
  const std::string empty, truncated = otherKey.substr(0, 40);
  struct Case {
    const char* what;
    std::string package;
    const std::string* signature;
    bool key;
  };
  const Case cases[] = {
      {"a flipped byte", flipped, &goodSignature, true},
      {"another package's signature", good, &otherPackage, true},
      {"another key's signature", good, &otherKey, true},
      {"an empty signature", good, &empty, true},
      {"a truncated signature", good, &truncated, true},
      {"no signature file", good, nullptr, true},
      {"no key in the settings", good, nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RemoveFile(dir_ / "started");
    WritePackage(c.package, c.signature);
    if (std::string(c.what) == "no signature file") RemoveFile(dir_ / "kelvoria.zpp.sig");
    if (!c.key) SaveBytes(dir_ / "kelvoria.cfg", "updater_token = " + std::string(kToken) + "\n");
    ASSERT_TRUE(Run({kToken, "kelvoria", "kelvoria.zpp"}));
    EXPECT_EQ(Started(), "velho \n");
    EXPECT_EQ(ReadAll(dir_ / "kelvoria"), Program("velho"));
    EXPECT_FALSE(FileExists(dir_ / "kelvoria.zpp")) << "a refused package is removed";
  }
}

// The game program holds its lock until its exit save is done; the updater
// installs only after that.
TEST_F(NovaxeTest, WaitsForTheGameProgramToEndBeforeInstalling) {
  WritePackage(
      "#!/bin/sh\n[ -e \"$(dirname \"$0\")/saved\" ] && echo after-save > "
      "\"$(dirname \"$0\")/started\"\n");
  pid_t game = fork();
  ASSERT_GE(game, 0);
  if (game == 0) {
    ProgramLock lock;
    if (!lock.Take(dir_.path())) _exit(1);
    usleep(1200 * 1000);  // the exit save takes its time
    SaveBytes(dir_ / "saved", "x");
    _exit(0);
  }
  QThread::msleep(100);  // the game program has its lock when it starts us
  QElapsedTimer t;
  t.start();
  ASSERT_TRUE(Run({kToken, "kelvoria", "kelvoria.zpp"}));
  EXPECT_GE(t.elapsed(), 900);
  EXPECT_EQ(Started(), "after-save\n");
  int status = 0;
  waitpid(game, &status, 0);
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

// The updater is killed at random moments of its work, many times: the
// program file is always the old or the new program, whole and executable.
TEST_F(NovaxeTest, AKillAtAnyMomentLeavesAProgramThatStarts) {
  const std::string oldProgram = Program("velho", 8 << 20);
  const std::string newProgram = Program("novo", 12 << 20);
  const std::string signature = *SignBytes(newProgram, key_.secretKey);
  // How long a whole run takes here.
  WriteProgram(oldProgram);
  WritePackage(newProgram, &signature);
  QElapsedTimer t;
  t.start();
  ASSERT_TRUE(Run({kToken, "kelvoria", "kelvoria.zpp"}));
  const int whole = static_cast<int>(t.elapsed());
  ASSERT_EQ(ReadAll(dir_ / "kelvoria"), newProgram);

  std::mt19937 random(6101);
  // Past the measured run too: the machine may be slower while we kill.
  std::uniform_int_distribution<int> delay(0, whole * 3 / 2);
  int sawOld = 0, sawNew = 0;
  for (int i = 0; i < 30; ++i) {
    WriteProgram(oldProgram);
    WritePackage(newProgram, &signature);
    QProcess p;
    p.setStandardErrorFile(QProcess::nullDevice());
    p.start(QString::fromStdString(dir_ / "novaxe"), {kToken, "kelvoria", "kelvoria.zpp"});
    ASSERT_TRUE(p.waitForStarted());
    QThread::msleep(static_cast<unsigned long>(delay(random)));
    p.kill();
    p.waitForFinished();
    const std::string now = ReadAll(dir_ / "kelvoria");
    ASSERT_TRUE(now == oldProgram || now == newProgram)
        << "try " << i << ": " << now.size() << " bytes";
    struct stat st;
    ASSERT_EQ(stat((dir_ / "kelvoria").c_str(), &st), 0);
    ASSERT_EQ(st.st_mode & 0111, 0111u) << "try " << i;
    (now == oldProgram ? sawOld : sawNew)++;
  }
  EXPECT_GT(sawOld, 0);
  EXPECT_GT(sawNew, 0) << "no kill came after the install; the run took " << whole << " ms";
}

}  // namespace
}  // namespace kv
