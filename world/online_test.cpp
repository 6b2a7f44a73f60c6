// The game's files from a real content server on loopback: the file list at
// start-up, the freshness rule, the fetch before a file is read in online
// mode, fetching every listed file, the toggles of the options page and a
// server that misbehaves.
#include <sys/stat.h>

#include <QElapsedTimer>

#include "online/file_list.h"
#include "world/gamesession.h"
#include "world/online_fixture.h"

namespace kv {
namespace {

using testing::ReadAll;
using Kind = testing::TestContentServer::Kind;

TEST_F(OnlineTest, TheFileListAtStartUpAndWhatAFailedOneShows) {
  struct Case {
    const char* what;
    std::string answer;  // empty: the server answers 404
    bool online;
    Lines list;
    bool errorShown, logged;
  } cases[] = {
      {"only Ok!", "Ok!\r\n", true, {}, false, false},
      {"one record",
       "Ok!\r\na.scx\r\n01/02/2024\r\n10:00:00\r\n12\r\n",
       false,
       {"a.scx", "01/02/2024", "10:00:00", "12"},
       false,
       false},
      {"LF ends and a short last record",
       "Ok!\nb.scx\n01/02/2024",
       false,
       {"b.scx", "01/02/2024"},
       false,
       false},
      {"no file list", "<html>Ok!</html>\r\n", true, {}, false, false},
      {"error status, online play on", "", true, {"antiga"}, true, false},
      {"error status, online play off", "", false, {"antiga"}, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.answer.empty())
      server.Remove("kvr2023/ONlstarq.php");
    else
      server.Put("kvr2023/ONlstarq.php", c.answer);
    g.online.fileList = {"antiga"};
    Online(c.online);
    rec.errors.clear();
    g.debugLines.clear();
    Act([&] { StartOnline(g); });
    EXPECT_EQ(g.online.fileList, c.list);
    EXPECT_EQ(rec.errors.size(), c.errorShown ? 1u : 0u);
    EXPECT_EQ(g.debugLines.size(), c.logged ? 1u : 0u);
    if (c.errorShown || c.logged) {
      const std::string& text = c.errorShown ? rec.errors[0] : g.debugLines[0];
      EXPECT_NE(text.find("kvr2023/ONlstarq.php"), std::string::npos) << text;
      EXPECT_NE(text.find("404"), std::string::npos) << text;
    }
    EXPECT_EQ(Net(),
              Lines{"kvr2023/ONlstarq.php " + std::string(c.answer.empty() ? "404" : "200")});
  }
  // The start-up request carries only the client's own headers.
  const auto requests = server.Requests();
  EXPECT_FALSE(requests.back().headers.count("accept-language"));
  EXPECT_EQ(requests.back().headers.at("user-agent"), CurlHttp::OwnUserAgent());
}

TEST_F(OnlineTest, StartUpFetchesEveryListedFileOnlyWhenAskedAndTheListCame) {
  server.PutList({{"a.scx", "01/02/2024", "10:00:00"}, {"b.png", "01/02/2024", "10:00:00"}});
  server.PutFile("a.scx", "novo a");
  server.PutFile("b.png", "novo b");
  g.s.defs[def::DownloadAll] = "*";
  Act([&] { StartOnline(g); });
  EXPECT_EQ(Net(), (Lines{"kvr2023/ONlstarq.php 200", "kvr2023/ONlstarq.php 200",
                          "kvr2023/kvr/a.scx 200", "kvr2023/kvr/b.png 200"}));
  EXPECT_EQ(ReadAll(Path("a.scx")), "novo a");
  EXPECT_EQ(ReadAll(Path("b.png")), "novo b");
  // Without the list nothing more is asked.
  server.Misbehave("kvr2023/ONlstarq.php", Kind::Status, 500);
  Act([&] { StartOnline(g); });
  EXPECT_EQ(Net(), Lines{"kvr2023/ONlstarq.php 500"});
}

TEST_F(OnlineTest, TheFreshnessRuleKeepsOnlyAStrictlyNewerLocalFile) {
  const std::string server_time = "01/02/2024 10:00:00";
  server.PutFile("sala.scx", "do servidor");
  struct Case {
    const char* what;
    bool keepNewer;
    const char* local;  // the local file's time; null: no local file
    bool listed;        // the list has a record of the file
    bool givenTime;     // the caller gives the server's time
    bool fetched;
  } cases[] = {
      {"as new as the server's", true, "01/02/2024 10:00:00", true, false, true},
      {"strictly newer", true, "01/02/2024 10:00:02", true, false, false},
      {"older", true, "01/02/2024 09:59:58", true, false, true},
      {"no record in the list", true, "01/02/2024 10:00:02", false, false, true},
      {"no local file", true, nullptr, true, false, true},
      {"newer, but the rule is off", false, "01/02/2024 10:00:02", true, false, true},
      {"newer than the time given", true, "01/02/2024 10:00:02", false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RemoveFile(Path("sala.scx"));
    if (c.local) {
      Put("sala.scx", "local");
      SetFileTime(Path("sala.scx"), c.local);
    }
    KeepNewer(c.keepNewer);
    g.online.fileList.clear();
    if (c.listed) g.online.fileList = {"sala.scx", "01/02/2024", "10:00:00", "11"};
    bool got = false;
    Act([&] {
      got = c.givenTime ? FetchFile(g, "sala.scx", server_time) : FetchFile(g, "sala.scx");
    });
    EXPECT_EQ(got, c.fetched);
    EXPECT_EQ(ReadAll(Path("sala.scx")), c.fetched ? "do servidor" : "local");
    EXPECT_EQ(Net().size(), c.fetched ? 1u : 0u);
  }
}

TEST_F(OnlineTest, AnUnreadableListTimeEndsTheRunThatAskedForTheFile) {
  Script("sala", {"'local'"});
  server.PutFile("sala.scx", "'do servidor'\r\n");
  g.online.fileList = {"sala.scx", "31/02/2024", "10:00:00", "1"};
  Online();
  KeepNewer();
  RunScript("sala");
  ASSERT_EQ(rec.errors.size(), 1u);
  EXPECT_NE(rec.errors[0].find("31/02/2024"), std::string::npos) << rec.errors[0];
  EXPECT_EQ(g.d.Msg.text, "");
  EXPECT_TRUE(Net().empty());
}

TEST_F(OnlineTest, GameFilesAreFetchedBeforeTheyAreReadOnlyInOnlineMode) {
  Script("sala", {"'local'"});
  server.PutFile("sala.scx", "'do servidor'\r\n");
  RunScript("sala");
  EXPECT_EQ(g.d.Msg.text, "local");
  EXPECT_TRUE(Net().empty());

  Online();
  RunScript("sala");
  EXPECT_EQ(g.d.Msg.text, "do servidor");
  EXPECT_EQ(ReadAll(Path("sala.scx")), "'do servidor'\r\n");
  const Lines net = Net();
  ASSERT_FALSE(net.empty());
  for (const std::string& n : net) EXPECT_EQ(n, "kvr2023/kvr/sala.scx 200");

  // A script the server does not have runs from the folder as it is.
  Script("quarto", {"'s\xC3\xB3 aqui'"});
  RunScript("quarto");
  EXPECT_EQ(g.d.Msg.text, "s\xF3 aqui");
  EXPECT_EQ(Net().front(), "kvr2023/kvr/quarto.scx 404");
}

TEST_F(OnlineTest, TheGamesOwnDefinitionsDecideWhetherItsOtherFilesAreFetched) {
  // The local game is online; the server's definitions switch online play
  // off, so the three files after them are read as they lie.
  Lines local = g.s.defs;
  local[def::Online] = "*";
  SaveLines(Path("kelvoria.ini"), local);
  for (const char* ext : {".rgs", ".obz", ".obx"})
    SaveLines(Path(std::string("kelvoria") + ext), {"x"});
  Lines remote = g.s.defs;
  remote[def::Online] = "";
  server.PutFile("kelvoria.ini", JoinCrLf(remote) + "\r\n");
  Online();
  Act([&] { LoadGame(g, "kelvoria"); });
  EXPECT_EQ(Net(), Lines{"kvr2023/kvr/kelvoria.ini 200"});
  EXPECT_EQ(g.s.Def(def::Online), "");

  // Still online by its own definitions: all four come from the server.
  remote[def::Online] = "*";
  server.PutFile("kelvoria.ini", JoinCrLf(remote) + "\r\n");
  Online();
  Act([&] { LoadGame(g, "kelvoria"); });
  EXPECT_EQ(Net(), (Lines{"kvr2023/kvr/kelvoria.ini 200", "kvr2023/kvr/kelvoria.rgs 404",
                          "kvr2023/kvr/kelvoria.obz 404", "kvr2023/kvr/kelvoria.obx 404"}));
}

TEST_F(OnlineTest, DownloadAllShowsItsProgressAndSkipsRecordsItCannotUse) {
  server.PutList({{"a.scx", "01/02/2024", "10:00:00"},
                  {"b.png", "31/02/2024", "10:00:00"},  // no such day
                  {"c.wav", "01/02/2024", "10:00:00"}},
                 "d.scx\r\n01/02/2024\r\n");  // a last record without its time
  for (const char* n : {"a.scx", "b.png", "c.wav", "d.scx"})
    server.PutFile(n, std::string("novo ") + n);
  Put("b.png", "local b");
  KeepNewer();  // b.png's unreadable time skips it

  // What the page shows at each delivery of pending events.
  Lines seen;
  std::function<void()> watch = [&] {
    const Display& d = g.d;
    seen.push_back(std::to_string(d.G1.visible) + " " + std::to_string(d.G1.progress) + "/" +
                   std::to_string(d.G1.maximum) + " " + d.Lbx.text);
    rec.onEvents = watch;
  };
  rec.onEvents = watch;
  Act([&] { btDWNtudoClick(g); });
  rec.onEvents = nullptr;

  // Four records: the gauge's maximum is the lines' count divided by 4.
  EXPECT_EQ(seen, (Lines{"0 0/100 ...", "1 0/3 ...", "1 0/3 a.scx", "1 1/3 a.scx", "1 2/3 b.png",
                         "1 2/3 c.wav", "1 3/3 c.wav", "1 4/3 d.scx"}));
  EXPECT_TRUE(rec.errors.empty());
  EXPECT_EQ(ReadAll(Path("a.scx")), "novo a.scx");
  EXPECT_EQ(ReadAll(Path("b.png")), "local b");
  EXPECT_EQ(ReadAll(Path("c.wav")), "novo c.wav");
  EXPECT_FALSE(FileExists(Path("d.scx")));
  // Afterwards the progress display is put away as it was.
  const Display& d = g.d;
  EXPECT_FALSE(d.G1.visible);
  EXPECT_EQ(QPoint(d.G1.left, d.G1.top), QPoint(170, 142));
  EXPECT_FALSE(d.Led.visible);
  EXPECT_EQ(d.Led.colour, 0xFF800000u);
  EXPECT_EQ(QPoint(d.Led.left, d.Led.top), QPoint(150, 142));
  EXPECT_EQ(d.Lbx.text, "");
  EXPECT_EQ(g.online.fileList.size(), 14u);

  // A list the button cannot read is an error and shows no progress.
  server.Misbehave("kvr2023/ONlstarq.php", Kind::Status, 500);
  Act([&] { btDWNtudoClick(g); });
  ASSERT_EQ(rec.errors.size(), 1u);
  EXPECT_NE(rec.errors[0].find("500"), std::string::npos);
  EXPECT_FALSE(d.G1.visible);
  EXPECT_EQ(g.online.fileList.size(), 14u);
  // An answer that is no list changes nothing.
  server.Put("kvr2023/ONlstarq.php", "Ok?\r\n");
  Act([&] { btDWNtudoClick(g); });
  EXPECT_EQ(g.online.fileList.size(), 14u);
}

TEST_F(OnlineTest, TheTogglesSaveTheirLinesAtOnce) {
  Act([&] { StartOnline(g); });  // the toggles' pictures
  Display& d = g.d;
  struct Step {
    void (*click)(Game&);
    Lines lines;  // 103 to 106 afterwards
  } steps[] = {
      {TicLineClick, {"*", "", "", ""}},
      {TicTudoClick, {"*", "*", "", ""}},
      {TicDownClick, {"*", "*", "*", ""}},
      {TicMultClick, {"*", "*", "*", "*"}},
      {TicMultClick, {"*", "*", "*", ""}},
      {TicLineClick, {"", "", "", ""}},   // off takes the three others with it
      {TicLineClick, {"*", "", "", ""}},  // and on again leaves them off
  };
  Control* tics[] = {&d.TicLine, &d.TicTudo, &d.TicDown, &d.TicMult};
  int n = 0;
  for (const Step& s : steps) {
    SCOPED_TRACE(n++);
    Act([&] { s.click(g); });
    const Lines saved = LoadLines(Path("kelvoria.ini"));
    ASSERT_EQ(saved.size(), 107u);
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(g.s.Def(103 + i), s.lines[i]);
      EXPECT_EQ(saved[103 + i], s.lines[i]);
      const Control& pic = s.lines[i] == "*" ? d.Tic1 : d.Tic0;
      EXPECT_EQ(tics[i]->pic.image, pic.pic.image);
    }
    const bool online = s.lines[0] == "*";
    for (Control* c : {&d.TicTudo, &d.lbTudo, &d.lbTudoTxt, &d.TicDown, &d.lbDown, &d.lbDownTxt,
                       &d.TicMult, &d.lbMult, &d.btDWNtudo, &d.lbDWNtudo})
      EXPECT_EQ(c->visible, online) << c->name;
  }

  // Definitions shorter than the options' lines get them.
  g.s.defs.resize(60);
  Act([&] { TicLineClick(g); });
  EXPECT_EQ(LoadLines(Path("kelvoria.ini")).size(), 104u);
  EXPECT_EQ(g.s.Def(def::Online), "*");

  // The start-up shows what the definitions hold.
  g.s.defs.resize(107);
  g.s.defs[def::Online] = g.s.defs[def::KeepNewer] = "*";
  Act([&] { StartOnline(g); });
  EXPECT_EQ(d.TicLine.pic.image, d.Tic1.pic.image);
  EXPECT_EQ(d.TicTudo.pic.image, d.Tic0.pic.image);
  EXPECT_EQ(d.TicDown.pic.image, d.Tic1.pic.image);
  EXPECT_TRUE(d.btDWNtudo.visible);
}

TEST_F(OnlineTest, TheDownloadCommandShowsTheOptionsPage) {
  g.s.mode = ScreenMode::Picture;
  Run({"download"});
  EXPECT_EQ(g.d.Abok1.activePage, kPageDown);
  Run({"'ainda aqui'"});
  EXPECT_EQ(g.d.Abok1.activePage, kPageDown);
  Run({"retmode"});
  EXPECT_EQ(g.d.Abok1.activePage, kPage1);
}

// A server that stalls, trickles, sends without end, redirects, fails or
// names files it must not: every transfer ends within its limits, nothing
// is written outside the game folder and every old file stays as it was.
TEST_F(OnlineTest, AHostileServerCannotHarmTheFolder) {
  ::mkdir(Path("jogo").c_str(), 0755);
  g.SetProgramPath(Path("jogo/kelvoria"));
  const std::string folder = Path("jogo/");
  const std::string old = "antigo\r\n\x80\xFF";
  const char* bad[] = {"../fora.scx", "/tmp/fora.scx", "kelvoria", "kelvoria.cfg",
                       "novaxe",      ".bashrc",       "a\\b.scx"};
  const char* failing[] = {"stall.scx", "trickle.scx", "endless.scx",
                           "moved.scx", "missing.scx", "broken.scx"};
  std::vector<testing::TestContentServer::Record> list;
  for (const char* n : bad) list.push_back({n, "01/02/2024", "10:00:00"});
  for (const char* n : failing) list.push_back({n, "01/02/2024", "10:00:00"});
  list.push_back({"bom.scx", "01/02/2024", "10:00:00"});
  server.PutList(list);
  for (const char* n : bad) server.Put(std::string("kvr2023/kvr/") + n, "hostil");
  server.Misbehave("kvr2023/kvr/stall.scx", Kind::Stall);
  server.Misbehave("kvr2023/kvr/trickle.scx", Kind::Trickle);
  server.Misbehave("kvr2023/kvr/endless.scx", Kind::Endless);
  server.Misbehave("kvr2023/kvr/moved.scx", Kind::Redirect, 301);
  server.Misbehave("kvr2023/kvr/broken.scx", Kind::Status, 500);
  server.PutFile("bom.scx", "bom");
  for (const char* n : {"kelvoria", "kelvoria.cfg", "novaxe"}) SaveBytes(folder + n, old);
  for (const char* n : failing) SaveBytes(folder + n, old);
  http.SetAnswerLimit(1 << 20);

  QElapsedTimer t;
  t.start();
  Act([&] { DownloadAll(g, "*"); });
  // Two transfers wait out the 5-second read limit; nothing waits longer.
  EXPECT_LT(t.elapsed(), 14000);

  EXPECT_EQ(Net(),
            (Lines{"kvr2023/ONlstarq.php 200", "kvr2023/kvr/..%2Ffora.scx fail bad-name",
                   "kvr2023/kvr/%2Ftmp%2Ffora.scx fail bad-name",
                   "kvr2023/kvr/kelvoria fail bad-name", "kvr2023/kvr/kelvoria.cfg fail bad-name",
                   "kvr2023/kvr/novaxe fail bad-name", "kvr2023/kvr/.bashrc fail bad-name",
                   "kvr2023/kvr/a%5Cb.scx fail bad-name", "kvr2023/kvr/stall.scx fail timeout",
                   "kvr2023/kvr/trickle.scx fail timeout", "kvr2023/kvr/endless.scx fail too-large",
                   "kvr2023/kvr/moved.scx 301", "kvr2023/kvr/missing.scx 404",
                   "kvr2023/kvr/broken.scx 500", "kvr2023/kvr/bom.scx 200"}));
  for (const char* n : {"kelvoria", "kelvoria.cfg", "novaxe"})
    EXPECT_EQ(ReadAll(folder + n), old) << n;
  for (const char* n : failing) EXPECT_EQ(ReadAll(folder + n), old) << n;
  EXPECT_EQ(ReadAll(folder + "bom.scx"), "bom");
  EXPECT_EQ(dir.Files(), Lines{"jogo"});
  Lines inFolder;
  for (const auto& e : std::filesystem::directory_iterator(folder))
    inFolder.push_back(e.path().filename().string());
  std::sort(inFolder.begin(), inFolder.end());
  EXPECT_EQ(inFolder, (Lines{"bom.scx", "broken.scx", "endless.scx", "kelvoria", "kelvoria.cfg",
                             "missing.scx", "moved.scx", "novaxe", "stall.scx", "trickle.scx"}));
  struct stat st;
  ASSERT_EQ(stat((folder + "bom.scx").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0111, 0u);
}

// With the network down the first request waits for its connect limit;
// the rest of the play goes on from the local files at once.
TEST_F(OnlineTest, AnUnreachableServerIsWaitedForOnce) {
  testing::FullBacklog silent;  // the connection never comes
  g.shell.settings.serverAddress = silent.base();
  Online();
  for (const char* n : {"sala", "quarto", "porao"}) Script(n, {std::string("'") + n + "'"});
  QElapsedTimer t;
  t.start();
  Act([&] { StartOnline(g); });
  EXPECT_GE(t.elapsed(), 4900);
  EXPECT_EQ(rec.errors.size(), 1u);  // online play is on: the player is told once
  t.restart();
  for (const char* n : {"sala", "quarto", "porao"}) {
    RunScript(n);
    EXPECT_EQ(g.d.Msg.text, n);
  }
  EXPECT_LT(t.elapsed(), 2000);  // six fetches, none of them waits
  const Lines net = Net();
  ASSERT_EQ(net.size(), 7u);
  EXPECT_EQ(net[0], "kvr2023/ONlstarq.php fail timeout");
  for (size_t i = 1; i < net.size(); ++i)
    EXPECT_EQ(net[i].substr(net[i].find(' ') + 1), "fail offline") << net[i];
  EXPECT_EQ(rec.errors.size(), 1u);  // single files never report
}

}  // namespace
}  // namespace kv
