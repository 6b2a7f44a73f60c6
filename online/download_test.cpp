// Files from the server into the program folder: which names may become
// paths, and a file replaced only by a whole download, never executable.
#include "online/download.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include "engine/test_engine.h"
#include "online/curl_http.h"
#include "online/test_http_server.h"

namespace kv {
namespace {

using testing::ReadAll;
using testing::ScratchFolder;
using testing::TestHttpServer;

TEST(DownloadNames, OnlyBareNamesThatAreNotTheProgramsOwnFiles) {
  struct Case {
    std::string name;
    bool ok;
  } cases[] = {
      {"abertura.scx", true},
      {"kelvoria.ini", true},
      {"kelvoria.zpp", true},
      {"kelvoria.zpp.sig", true},
      {"vrskvr.txt", true},
      {"Cora\xE7\xE3o da mata.png", true},
      {"a#b?c.scx", true},  // odd, but a bare name: escaped in the address
      {std::string(255, 'n'), true},
      {std::string(256, 'n'), false},
      {"", false},
      {"../x", false},
      {"..", false},
      {".", false},
      {"a..b", false},
      {"/etc/x", false},
      {"sub/x.scx", false},
      {"sub\\x.scx", false},
      {".bashrc", false},
      {"x\x01.scx", false},
      {"x\n.scx", false},
      {"x\x7F", false},
      {"kelvoria", false},
      {"kelvoria.exe", false},
      {"novaxe", false},
      {"novaxe.exe", false},
      {"kelvoria.cfg", false},
      {"kelvoria-player.cfg", false},  // the player's choices are the player's
      {"kelvoria.lock", false},
      {"sessao.txt", false},  // the player's record, history and undo steps
      {".kvhist", false},
      {".kvundo", false},
      {"Kelvoria", true},  // another file on this system
  };
  for (const Case& c : cases) EXPECT_EQ(IsDownloadName(c.name, "kelvoria"), c.ok) << c.name;
  // The program's own name follows the program.
  EXPECT_TRUE(IsDownloadName("kelvoria", "outro"));
  EXPECT_FALSE(IsDownloadName("outro", "outro"));
}

TEST(DownloadNames, CharactersThatWouldChangeTheAddressAreEscaped) {
  EXPECT_EQ(UrlPathOfName("abertura.scx"), "abertura.scx");
  EXPECT_EQ(UrlPathOfName("a b#c?d%e&f+g.scx"), "a%20b%23c%3Fd%25e&f+g.scx");
  EXPECT_EQ(UrlPathOfName("Cora\xE7\xE3o.png"), "Cora%E7%E3o.png");
}

// A content server with one good file and every way a transfer can fail.
class DownloadTest : public ::testing::Test {
 protected:
  DownloadTest()
      : server_([](const TestHttpServer::Request& r, TestHttpServer::Connection& c) {
          const std::string& p = r.path;
          if (p == "/kvr2023/kvr/sala.scx")
            c.Send(TestHttpServer::Answer(200, "novo\r\n"));
          else if (p == "/kvr2023/kvr/a%23b.scx")
            c.Send(TestHttpServer::Answer(200, "hash"));
          else if (p == "/kvr2023/kvr/cut.scx") {
            c.Send("HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n" + std::string(5000, 'c'));
            c.Close();
          } else if (p == "/kvr2023/kvr/stall.scx") {
            c.Send("HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n" + std::string(5000, 's'));
            c.Pause(20000);
          } else if (p == "/kvr2023/kvr/huge.scx") {
            c.Send("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n");
            while (c.Send(std::string(65536, 'h'))) {
            }
          } else if (p == "/kvr2023/kvr/moved.scx") {
            c.Send(TestHttpServer::Answer(301, "", "Location: /kvr2023/kvr/sala.scx\r\n"));
          } else {
            c.Send(TestHttpServer::Answer(p == "/kvr2023/kvr/broken.scx" ? 500 : 404, "erro"));
          }
        }),
        http_(Options()) {
    // The game folder inside a parent folder, to see that nothing lands
    // beside it.
    game_ = parent_ / "game/";
    mkdir(game_.c_str(), 0755);
    http_.KeepLog(true);
  }

  static CurlHttp::Options Options() {
    CurlHttp::Options o;
    o.maxBytes = 1 << 20;
    return o;
  }

  bool Download(const std::string& name) {
    return DownloadFile(http_, server_.base() + "kvr2023/kvr/", game_, name, "kelvoria");
  }

  std::vector<std::string> GameFiles() {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(game_))
      out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
  }

  ScratchFolder parent_;
  std::string game_;
  TestHttpServer server_;
  CurlHttp http_;
};

TEST_F(DownloadTest, AWholeAnswerReplacesTheFileAndIsNeverExecutable) {
  SaveBytes(game_ + "sala.scx", "velho\r\n");
  chmod((game_ + "sala.scx").c_str(), 0755);
  ASSERT_TRUE(Download("sala.scx"));
  EXPECT_EQ(ReadAll(game_ + "sala.scx"), "novo\r\n");
  struct stat st;
  ASSERT_EQ(stat((game_ + "sala.scx").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u);

  // A name with '#' reaches the server whole and is saved under its name.
  ASSERT_TRUE(Download("a#b.scx"));
  EXPECT_EQ(ReadAll(game_ + "a#b.scx"), "hash");
  EXPECT_EQ(GameFiles(), (std::vector<std::string>{"a#b.scx", "sala.scx"}));
}

TEST_F(DownloadTest, AFailedTransferLeavesTheOldFileByteIdentical) {
  const std::string old = "velho\r\n\x80\xFF";
  const char* names[] = {"cut.scx",   "stall.scx",   "huge.scx",
                         "moved.scx", "missing.scx", "broken.scx"};
  for (const char* n : names) SaveBytes(game_ + n, old);
  for (const char* n : names) {
    SCOPED_TRACE(n);
    EXPECT_FALSE(Download(n));
    EXPECT_EQ(ReadAll(game_ + n), old);
  }
  // No temporary file is left, and no missing file appears.
  EXPECT_FALSE(Download("other-missing.scx"));
  std::vector<std::string> expected(std::begin(names), std::end(names));
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(GameFiles(), expected);
}

TEST_F(DownloadTest, ARefusedNameIsNeverAskedForAndNothingIsWrittenOutsideTheFolder) {
  SaveBytes(game_ + "kelvoria", "#!/bin/sh\n");
  SaveBytes(game_ + "kelvoria.cfg", "server = http://x/\n");
  const std::string names[] = {"../fora.scx", "/tmp/fora.scx", "..",     ".oculto",
                               "kelvoria",    "kelvoria.cfg",  "novaxe", "a\\b"};
  for (const std::string& n : names) EXPECT_FALSE(Download(n)) << n;
  EXPECT_TRUE(server_.requests().empty());
  const auto log = http_.TakeLog();
  ASSERT_EQ(log.size(), std::size(names));
  for (const auto& e : log) EXPECT_EQ(e.failure, "bad-name") << e.url;

  EXPECT_EQ(ReadAll(game_ + "kelvoria"), "#!/bin/sh\n");
  EXPECT_EQ(GameFiles(), (std::vector<std::string>{"kelvoria", "kelvoria.cfg"}));
  EXPECT_EQ(parent_.Files(), std::vector<std::string>{"game"});
}

TEST_F(DownloadTest, ALinkInTheFolderIsReplacedNotFollowed) {
  SaveBytes(parent_ / "outside.txt", "fora");
  symlink((parent_ / "outside.txt").c_str(), (game_ + "sala.scx").c_str());
  ASSERT_TRUE(Download("sala.scx"));
  EXPECT_EQ(ReadAll(parent_ / "outside.txt"), "fora");
  EXPECT_EQ(ReadAll(game_ + "sala.scx"), "novo\r\n");
}

// The disk fills up while the download is written: the old file stays.
// Run in a child so the file-size limit stays there.
TEST(SaveDownload, ADiskFullKeepsTheOldFileAndLeavesNoTemporaryFile) {
  ScratchFolder dir;
  SaveBytes(dir / "mapa.png", "antigo");
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    signal(SIGXFSZ, SIG_IGN);
    struct rlimit lim = {4096, 4096};
    setrlimit(RLIMIT_FSIZE, &lim);
    _exit(SaveDownload(dir.path(), "mapa.png", std::string(100000, 'm')) ? 1 : 0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the save did not fail";
  EXPECT_EQ(ReadAll(dir / "mapa.png"), "antigo");
  EXPECT_EQ(dir.Files(), std::vector<std::string>{"mapa.png"});

  // A folder in the way is not replaced either.
  mkdir((dir / "pasta").c_str(), 0755);
  SaveBytes(dir / "pasta/dentro", "x");
  EXPECT_FALSE(SaveDownload(dir.path(), "pasta", "y"));
  EXPECT_EQ(ReadAll(dir / "pasta/dentro"), "x");
  EXPECT_EQ(dir.Files(), (std::vector<std::string>{"mapa.png", "pasta"}));
}

}  // namespace
}  // namespace kv
