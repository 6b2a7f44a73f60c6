// The publishing tool's tree, read back as the program reads it: the list's
// records and times, the files, the signed update; and the same tree served
// by the development content server to the real client.
#include "online/publish.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <gtest/gtest.h>
#include <QProcess>
#include <QThread>
#include <ctime>

#include "engine/test_engine.h"
#include "online/curl_http.h"
#include "online/download.h"
#include "online/file_list.h"
#include "online/signature.h"
#include "online/test_http_server.h"

namespace kv {
namespace {

using testing::ReadAll;
using testing::ScratchFolder;

void SetTime(const std::string& path, time_t t) {
  const struct timespec times[2] = {{t, 0}, {t, 0}};
  utimensat(AT_FDCWD, path.c_str(), times, 0);
}

// A game folder with what a real one holds beside its game files.
class PublishTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game_ = root_ / "game/";
    out_ = root_ / "site/";
    mkdir(game_.c_str(), 0755);
    files_ = {{"abertura.scx", "\"Ol\xE1!\r\n"},
              {"kelvoria.ini", "ini\r\n"},
              {"kelvoria.rgs", "0\r\n"},
              {"a#b.scx", "hash\r\n"},
              {"mapa.png", std::string("\x89PNG\r\n\x1A\n\0\0", 10)}};
    time_t t = 1700000001;  // an odd second
    for (const auto& [name, bytes] : files_) {
      SaveBytes(game_ + name, bytes);
      SetTime(game_ + name, t += 3600);
    }
    // Never published: the programs, the settings, the lock, hidden and
    // run-time files, the player's record and history, folders (the undo
    // steps).
    for (const char* f :
         {"kelvoria", "novaxe", "kelvoria.cfg", "kelvoria.lock", ".oculto", "debug.txt", "tmp.htm",
          "vrskvr.txt", "kelvoria.zpp", "sessao.txt", ".kvhist"})
      SaveBytes(game_ + f, "x");
    mkdir((game_ + "sub").c_str(), 0755);
    mkdir((game_ + ".kvundo").c_str(), 0755);
  }

  std::vector<std::string> Published() {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(out_ + "kvr2023/kvr"))
      out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
  }

  ScratchFolder root_;
  std::string game_, out_;
  std::map<std::string, std::string> files_;
};

TEST_F(PublishTest, TheListNamesEveryGameFileWithTheTimeThePlayerWouldRead) {
  const PublishResult r = PublishGame(game_, out_, {});
  ASSERT_EQ(r.error, "");
  const auto list = ReadFileList(ReadAll(out_ + "kvr2023/ONlstarq.php"));
  ASSERT_TRUE(list);
  ASSERT_EQ(list->size(), files_.size() * 4);
  std::vector<std::string> listed;
  for (size_t k = 0; k < list->size(); k += 4) {
    const std::string& name = (*list)[k];
    SCOPED_TRACE(name);
    listed.push_back(name);
    ASSERT_TRUE(files_.count(name));
    EXPECT_EQ(ReadAll(out_ + "kvr2023/kvr/" + name), files_[name]);
    EXPECT_EQ((*list)[k + 3], std::to_string(files_[name].size()));
    // The player's copy made at the same moment is "as new": fetched again;
    // a copy changed later is kept.
    const auto serverTime = ServerTimeOf(*list, name);
    ASSERT_TRUE(serverTime);
    EXPECT_EQ(*serverTime, FileTimeText(game_ + name));
    EXPECT_FALSE(LocalFileIsNewer(game_ + name, *serverTime));
    struct stat st;
    stat((game_ + name).c_str(), &st);
    SetTime(game_ + name, st.st_mtime + 2);
    EXPECT_TRUE(LocalFileIsNewer(game_ + name, *serverTime));
  }
  EXPECT_EQ(listed, r.files);
  EXPECT_EQ(Published(), r.files);
  EXPECT_EQ(r.skipped.size(), 11u);
  EXPECT_FALSE(std::filesystem::exists(out_ + "kvr2023/vrskvr.txt"));

  // A file gone from the game is gone from the next publish.
  RemoveFile(game_ + "mapa.png");
  ASSERT_EQ(PublishGame(game_, out_, {}).error, "");
  EXPECT_EQ(ReadFileList(ReadAll(out_ + "kvr2023/ONlstarq.php"))->size(), (files_.size() - 1) * 4);
  EXPECT_FALSE(std::filesystem::exists(out_ + "kvr2023/kvr/mapa.png"));
}

TEST_F(PublishTest, ASignedVersionAddsTheVersionFileThePackageAndItsSignature) {
  std::string publicKey, error;
  ASSERT_TRUE(WriteNewKey(root_ / "editora.key", publicKey, error)) << error;
  SaveBytes(root_ / "kelvoria-1.0h",
            "\x7F"
            "ELF programa novo");
  PublishOptions o{"1.0h", root_ / "kelvoria-1.0h", root_ / "editora.key"};
  ASSERT_EQ(PublishGame(game_, out_, o).error, "");
  const std::string top = out_ + "kvr2023/";
  EXPECT_EQ(ReadAll(top + "vrskvr.txt"), "1.0h\r\nkelvoria.zpp\r\nkelvoria.zpp.sig\r\n");
  EXPECT_EQ(ReadAll(top + "kelvoria.zpp"),
            "\x7F"
            "ELF programa novo");
  EXPECT_EQ(CheckPackage(top + "kelvoria.zpp", top + "kelvoria.zpp.sig", publicKey),
            PackageCheck::Valid);

  // Mistakes of the publisher fail and say why.
  struct Case {
    const char* what;
    PublishOptions o;
    const char* says;
  } cases[] = {
      {"no key", {"1.0h", root_ / "kelvoria-1.0h", ""}, "--sign"},
      {"no version", {"", root_ / "kelvoria-1.0h", root_ / "editora.key"}, "--version"},
      {"a key file that is no key",
       {"1.0h", root_ / "kelvoria-1.0h", root_ / "kelvoria-1.0h"},
       "secret key"},
      {"no package file", {"1.0h", root_ / "none", root_ / "editora.key"}, "none"},
  };
  for (const Case& c : cases)
    EXPECT_NE(PublishGame(game_, out_, c.o).error.find(c.says), std::string::npos) << c.what;

  // A version without a package leaves no old package to be installed.
  ASSERT_EQ(PublishGame(game_, out_, {"1.0i", "", ""}).error, "");
  EXPECT_EQ(ReadAll(top + "vrskvr.txt"), "1.0i\r\n");
  EXPECT_FALSE(std::filesystem::exists(top + "kelvoria.zpp"));
  EXPECT_FALSE(std::filesystem::exists(top + "kelvoria.zpp.sig"));
}

// tools/content-server on a free port, stopped at the end.
class ContentServer {
 public:
  ContentServer(const std::string& tree) : port_(testing::ClosedPort()) {
    const char* src = getenv("KV_SOURCE_DIR");
    process_.setStandardErrorFile(QProcess::nullDevice());
    process_.start(QString(src ? src : ".") + "/tools/content-server",
                   {QString::fromStdString(tree), QString::number(port_)});
    process_.waitForStarted();
    // Ready once it answers; a new client for every try, since a refused
    // one would hold back the next tries for 30 seconds.
    for (int i = 0; i < 100; ++i) {
      CurlHttp probe;
      HttpRequest r;
      r.url = base() + "kvr2023/ONlstarq.php";
      if (probe.Get(r).ok) {
        ready_ = true;
        break;
      }
      QThread::msleep(50);
    }
  }
  ~ContentServer() {
    process_.kill();
    process_.waitForFinished();
  }
  bool ready() const { return ready_; }
  std::string base() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

 private:
  int port_;
  QProcess process_;
  bool ready_ = false;
};

TEST_F(PublishTest, TheContentServerServesThePublishedTreeToTheClient) {
  std::string publicKey, error;
  ASSERT_TRUE(WriteNewKey(root_ / "editora.key", publicKey, error)) << error;
  SaveBytes(root_ / "novo", "programa novo");
  ASSERT_EQ(PublishGame(game_, out_, {"1.0h", root_ / "novo", root_ / "editora.key"}).error, "");
  ContentServer server(out_);
  ASSERT_TRUE(server.ready());

  // The list, as the program asks for it at start-up.
  CurlHttp http;
  HttpRequest listRequest;
  listRequest.url = server.base() + kFileListPath;
  const auto list = ReadFileList(http.Get(listRequest).body);
  ASSERT_TRUE(list);

  // Every listed file into a fresh player folder.
  ScratchFolder player;
  for (size_t k = 0; k < list->size(); k += 4) {
    const std::string& name = (*list)[k];
    EXPECT_TRUE(DownloadFile(http, server.base() + kFilesPath, player.path(), name, "kelvoria"))
        << name;
    EXPECT_EQ(ReadAll(player / name), files_[name]) << name;
  }
  // The version file's address has two slashes in a row after the base.
  EXPECT_TRUE(
      DownloadFile(http, server.base() + "/kvr2023/", player.path(), kVersionFile, "kelvoria"));
  EXPECT_EQ(ReadAll(player / kVersionFile), "1.0h\r\nkelvoria.zpp\r\nkelvoria.zpp.sig\r\n");
  for (const char* f : {kUpdatePackage, kUpdateSignature})
    EXPECT_TRUE(DownloadFile(http, server.base() + "kvr2023/", player.path(), f, "kelvoria"));
  EXPECT_EQ(CheckPackage(player / kUpdatePackage, player / kUpdateSignature, publicKey),
            PackageCheck::Valid);

  http.KeepLog(true);
  EXPECT_FALSE(
      DownloadFile(http, server.base() + kFilesPath, player.path(), "none.scx", "kelvoria"));
  EXPECT_EQ(http.TakeLog().at(0).status, 404);
  EXPECT_FALSE(std::filesystem::exists(player / "none.scx"));
}

}  // namespace
}  // namespace kv
