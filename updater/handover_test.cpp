// The whole update as a player meets it: the game checks the server's
// version, downloads the signed package, starts the real updater and ends;
// the updater waits for the game's exit save, installs the package and
// starts the new program. A tampered package never reaches the updater.
#include <sys/stat.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>

#include "engine/test_engine.h"
#include "online/curl_http.h"
#include "online/program_lock.h"
#include "online/publish.h"
#include "online/signature.h"
#include "online/test_content_server.h"
#include "shell/desktop.h"
#include "world/game.h"
#include "world/online.h"

namespace kv {
namespace {

using testing::ReadAll;
using testing::ScratchFolder;
using testing::TestContentServer;

// A program that writes who it is to "started" in its folder.
std::string Program(const std::string& who) {
  return "#!/bin/sh\necho " + who + " > \"$(dirname \"$0\")/started\"\n";
}

class QuitView : public View {
 public:
  bool quit = false;
  void Quit() override { quit = true; }
};

class Handover : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string updater;
    ASSERT_TRUE(ReadBytes(KV_NOVAXE, updater));
    SaveBytes(game / "novaxe", updater);
    chmod((game / "novaxe").c_str(), 0755);
    SaveBytes(game / "kelvoria", Program("velho"));
    chmod((game / "kelvoria").c_str(), 0755);
    key = MakeKeyPair();
    SaveBytes(key_file / "editora.key", key.secretKey + "\n");
    // The publisher's tree, with a game file and the new program.
    SaveBytes(source / "kelvoria.ini", "\r\n");
    SaveBytes(source / "novo", Program("novo"));

    g.SetProgramPath(game / "kelvoria");
    g.LoadStartupDefs();
    g.shell.settings.serverAddress = server.base();
    g.shell.settings.updateKey = key.publicKey;
    SaveBytes(game / "kelvoria.cfg", "update_key = " + key.publicKey + "\n");
    Services sv;
    sv.view = &view;
    sv.desktop = &desktop;
    sv.http = &http;
    g.Use(sv);
    ASSERT_TRUE(lock.Take(game.path()));  // as the running game program holds it
  }

  void Publish(const std::string& package) {
    SaveBytes(source / "novo", package);
    PublishOptions o;
    o.version = "1.0h";
    o.packagePath = source / "novo";
    o.secretKeyPath = key_file / "editora.key";
    ASSERT_EQ(PublishGame(source.path(), site.path(), o).error, "");
    server.ServeFolder(site.path());
  }

  std::string Started(int waitMs) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < waitMs) {
      const std::string s = ReadAll(game / "started");
      if (!s.empty()) return s;
      QThread::msleep(20);
    }
    return "";
  }

  ScratchFolder game, source, site, key_file;
  KeyPair key;
  TestContentServer server;
  CurlHttp http;
  SystemDesktop desktop;
  QuitView view;
  Game g;
  ProgramLock lock;
};

TEST_F(Handover, TheNewProgramStartsAfterTheGamesExitSave) {
  Publish(Program("novo"));
  g.Act([&] { btAtualClick(g); });
  EXPECT_EQ(g.d.lbAviso.text, "1.0h - tem novidades no jogo!!!");
  ASSERT_TRUE(g.d.btDEG.visible);
  g.Act([&] { btDEGClick(g); });
  EXPECT_EQ(g.d.lbAviso.text, "Download completo!");
  ASSERT_TRUE(view.quit);

  // The updater waits while the game saves.
  EXPECT_EQ(Started(1000), "");
  EXPECT_EQ(ReadAll(game / "kelvoria"), Program("velho"));
  SaveBytes(game / "kelvoria.rgs", "salvo\r\n");
  lock.Release();

  EXPECT_EQ(Started(20000), "novo\n");
  EXPECT_EQ(ReadAll(game / "kelvoria"), Program("novo"));
  struct stat st;
  ASSERT_EQ(stat((game / "kelvoria").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0111, 0111u);
  EXPECT_EQ(ReadAll(game / "kelvoria.rgs"), "salvo\r\n");
}

TEST_F(Handover, ATamperedPackageNeverReachesTheUpdater) {
  Publish(Program("novo"));
  // Someone changes the package on the server after it was signed.
  SaveBytes(site / "kvr2023/kelvoria.zpp", Program("intruso"));
  g.Act([&] { btAtualClick(g); });
  g.Act([&] { btDEGClick(g); });
  EXPECT_EQ(g.d.lbAviso.text, PackageCheckText(PackageCheck::BadSignature));
  EXPECT_FALSE(view.quit);
  lock.Release();
  EXPECT_EQ(Started(1500), "");
  EXPECT_EQ(ReadAll(game / "kelvoria"), Program("velho"));
  EXPECT_FALSE(FileExists(game / "kelvoria.zpp"));
}

}  // namespace
}  // namespace kv
