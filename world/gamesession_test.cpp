// Start-up, the start of play, reading the game files and the exit save.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <cstdlib>

#include "engine/defaults.h"
#include "engine/linefile.h"
#include "world/game.h"
#include "world/game_fixture.h"
#include "world/gamesession.h"
#include "world/objects.h"

namespace kv {
namespace {

const char kFound[] = "N\xE3o encontrei";

// A game folder with its four files made from the built-in tables.
class GameFolder : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    folder = dir.path();
    defs = BuiltinDefs();
    defs.resize(107);
  }
  void WriteGame(const std::string& name = "kelvoria") {
    SaveLines(Path(name + ".ini"), defs);
    SaveLines(Path(name + ".rgs"), BuiltinRegs());
    SaveLines(Path(name + ".obz"), {"chave", "lanterna"});
    SaveLines(Path(name + ".obx"), Lines(16, "x"));
  }
  void Start() {
    g.Act([this] { FormCreate(g, Path("kelvoria")); });
  }
  void Play() {
    g.Act([this] { TelAberDblClick(g); });
  }
  // The debug lines without the pictures the loader did not find.
  Lines Debug() const {
    Lines out;
    for (const std::string& l : LoadLines(Path("debug.txt")))
      if (l.rfind(kFound, 0) != 0) out.push_back(l);
    return out;
  }

  std::string folder;
  Lines defs;
};

TEST_F(GameFolder, StartUpLogsItsStepsInOrderAndExitEndsTheLog) {
  WriteGame();
  Start();
  EXPECT_TRUE(g.reportedErrors.empty());
  EXPECT_EQ(g.d.Abok0.activePage, kPageAbertura);
  EXPECT_EQ(g.s.regs, BuiltinRegs());  // the register file is not read yet
  EXPECT_EQ(g.s.scriptName, "posic1");
  FormDestroy(g);
  const Lines expected = {
      "Defs criado com sucesso", "Script criado com sucesso", "Objx criado com sucesso",
      "ObjtsClk criado com sucesso", "Regs criado com sucesso", "WebTxt criado com sucesso",
      "Msk1 criado com sucesso", "Msk2 criado com sucesso", "BfDst criado com sucesso",
      "BfChv criado com sucesso", "BufTela criado com sucesso", "BufFunc criado com sucesso",
      // No network and online play off: the missing file list is only logged.
      "N\xE3o foi poss\xEDvel ler a lista de arquivos do servidor "
      "(http://localhost:8023/kvr2023/ONlstarq.php): o servidor n\xE3o est\xE1 ao alcance.",
      "Componentes liberados com sucesso"};
  EXPECT_EQ(Debug(), expected);
  // The save runs once, whatever number of ways out are taken.
  FormDestroy(g);
  EXPECT_EQ(Debug(), expected);
}

TEST_F(GameFolder, MissingOrShortDefinitionsGiveAMessageAndAUsableTable) {
  struct Case {
    const char* what;
    int lines;
    const char* mention;
  };
  const Case cases[] = {{"missing", -1, "n\xE3o foi encontrado"},
                        {"short", 50, "tem 50 linhas"},
                        {"empty: built-in lines, no message", 0, nullptr},
                        {"complete", 107, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RemoveFile(Path("kelvoria.ini"));
    if (c.lines >= 0) SaveLines(Path("kelvoria.ini"), Lines(defs.begin(), defs.begin() + c.lines));
    Game fresh;
    fresh.Act([&] { FormCreate(fresh, Path("kelvoria")); });
    if (c.mention) {
      ASSERT_EQ(fresh.reportedErrors.size(), 1u);
      EXPECT_NE(fresh.reportedErrors[0].find(c.mention), std::string::npos);
      EXPECT_NE(fresh.reportedErrors[0].find(Path("kelvoria.ini")), std::string::npos);
    } else {
      EXPECT_TRUE(fresh.reportedErrors.empty());
    }
    // Start-up got to its end: every table exists and the lines the engine
    // reads are there.
    EXPECT_EQ(fresh.s.defs.size(), 107u);
    EXPECT_EQ(fresh.s.regs.size(), BuiltinRegs().size());
    EXPECT_EQ(fresh.d.Abok0.activePage, kPageAbertura);
    EXPECT_EQ(fresh.s.Def(def::Online), "");
  }
}

TEST_F(GameFolder, LoadGameLaysOutTheWindowFromTheBuiltInDefinitions) {
  WriteGame();
  Start();
  g.Act([this] { LoadGame(g, "kelvoria"); });
  ASSERT_TRUE(g.reportedErrors.empty()) << g.reportedErrors[0];
  Display& d = g.d;
  struct Geometry {
    Control& c;
    int left, top, width, height;
  };
  const Geometry geometry[] = {
      {d.Abok0, 0, 0, 900, 420},    {d.Imp, 0, 0, 900, 420},    {d.Abok1, 10, 10, 670, 365},
      {d.MsgMd0, 5, 5, 660, 355},   {d.Msg, 0, 285, 670, 80},   {d.PanTel, 0, 0, 670, 280},
      {d.Tela, 0, 0, 670, 280},     {d.WebB, -2, -2, 690, 404}, {d.Sbox2, 0, 0, 670, 400},
      {d.TelMod3, 5, 5, 649, 390},  {d.Sbc1, 0, 0, 670, 400},   {d.Input, 10, 380, 670, 30},
      {d.Abok2, 709, 45, 180, 300}, {d.TelCmd, 0, 0, 180, 300}, {d.btFim, 702, 380, 40, 30}};
  for (const Geometry& e : geometry) {
    SCOPED_TRACE(e.c.name);
    EXPECT_EQ(e.c.Frame(), QRect(e.left, e.top, e.width, e.height));
  }
  EXPECT_EQ(d.lbFim.left, d.btFim.left + d.btFim.width + 2);
  EXPECT_EQ(d.lbFim.top, 383);
  EXPECT_EQ(d.lbFim.text, "Encerrar");
  EXPECT_EQ(d.lbFim.font.size, 12);
  EXPECT_EQ(d.Input.font.name, "Courier New");
  EXPECT_TRUE(d.Input.font.bold);  // "Biu"
  EXPECT_TRUE(d.Msg.visible);
  EXPECT_TRUE(d.Input.visible);
  EXPECT_TRUE(d.Abok2.visible);
  // The buffers have the screens' sizes and the background colour.
  EXPECT_EQ(d.BufTela.image.size(), QSize(670, 280));
  EXPECT_EQ(d.BufFunc.image.size(), QSize(180, 300));
  EXPECT_EQ(d.BufTela.Pixel(669, 279), 0xFF219439);
  EXPECT_EQ(d.TelCmd.pic.Pixel(0, 0), 0xFF219439);
  EXPECT_EQ(d.Abok1.colour, 0xFF219439u);
  EXPECT_EQ(d.Input.colour, 0xFF1D8131u);
  // Mode "1" from line 26; page "3" ends in front.
  EXPECT_EQ(g.s.mode, ScreenMode::Picture);
  EXPECT_EQ(d.Abok1.activePage, kPage3);
  EXPECT_EQ(d.Abok0.activePage, kPageDefault);
  EXPECT_EQ(g.s.regs, BuiltinRegs());
  EXPECT_EQ(g.s.objs, (Lines{"chave", "lanterna"}));
}

TEST_F(GameFolder, ObjectNamesReadFromTheListTakeTheirSortedPlaces) {
  WriteGame();
  SaveLines(Path("kelvoria.obz"), {"lanterna", "Chave", "abajur"});
  SaveLines(Path("kelvoria.obx"), Lines(24, "x"));
  Start();
  g.Act([this] { LoadGame(g, "kelvoria"); });
  EXPECT_EQ(g.s.objs, (Lines{"abajur", "Chave", "lanterna"}));
}

TEST_F(GameFolder, FlagsAndStylesOfTheDefinitionsReachTheControls) {
  defs[def::MsgShown] = "";
  defs[def::InputShown] = " *";  // a flag is exactly "*"
  defs[def::PanelVisible] = "*";
  defs[def::TextStyle] = "BI";  // a short style line sets what it has
  defs[def::InputStyle] = "";
  defs[def::ExitCaption] = "Sair";
  WriteGame();
  Start();
  g.Act([this] { LoadGame(g, "kelvoria"); });
  EXPECT_FALSE(g.d.Msg.visible);
  EXPECT_FALSE(g.d.Input.visible);
  EXPECT_TRUE(g.d.Abok2.visible);
  EXPECT_TRUE(g.d.Msg.font.bold && g.d.Msg.font.italic && !g.d.Msg.font.underline);
  EXPECT_TRUE(g.s.text.bold && g.s.text.italic && !g.s.text.underline);
  EXPECT_FALSE(g.d.Input.font.bold);
  EXPECT_EQ(g.d.lbFim.text, "Sair");
}

TEST_F(GameFolder, LoadFailuresNameTheFileOrLineAndTheOpeningScriptDoesNotRun) {
  SaveLines(Path("abertura.scx"), {"reg= 1,aberto"});
  struct Case {
    const char* what;
    const char* missing;
    int badLine;
    const char* mention;
  };
  const Case cases[] = {{"missing object list", ".obz", -1, "kelvoria.obz"},
                        {"missing register file", ".rgs", -1, "kelvoria.rgs"},
                        {"screen width no number", nullptr, def::ScreenWidth, "Linha 24"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Lines d = defs;
    if (c.badLine >= 0) d[c.badLine] = "largo";
    SaveLines(Path("kelvoria.ini"), d);
    SaveLines(Path("kelvoria.rgs"), BuiltinRegs());
    SaveLines(Path("kelvoria.obz"), {});
    SaveLines(Path("kelvoria.obx"), {});
    if (c.missing) RemoveFile(Path(std::string("kelvoria") + c.missing));
    Game fresh;
    fresh.Act([&] { FormCreate(fresh, Path("kelvoria")); });
    fresh.Act([&] { TelAberDblClick(fresh); });
    ASSERT_EQ(fresh.reportedErrors.size(), 1u);
    EXPECT_NE(fresh.reportedErrors[0].find(c.mention), std::string::npos)
        << fresh.reportedErrors[0];
    EXPECT_EQ(fresh.d.Abok0.activePage, kPageDefault);
    EXPECT_NE(fresh.s.scriptName, "abertura");
    EXPECT_NE(fresh.s.regs[1], "aberto");
  }
}

TEST_F(GameFolder, PlayStartsOnceAndRunsTheOpeningScriptInModeThree) {
  defs[def::KeepRectangle] = "*";
  WriteGame();
  SaveLines(Path("abertura.scx"), {"reg= 1,aberto"});
  Start();
  Play();
  ASSERT_TRUE(g.reportedErrors.empty()) << g.reportedErrors[0];
  EXPECT_EQ(g.s.mode, ScreenMode::Canvas);
  EXPECT_EQ(g.s.scriptName, "abertura");
  EXPECT_EQ(g.s.regs[1], "aberto");
  EXPECT_FALSE(g.d.windowShaped);  // line 93 keeps the window rectangular
  // A second double-click must not load the files again over the play.
  g.s.regs[2] = "progresso";
  Play();
  EXPECT_EQ(g.s.regs[2], "progresso");
}

TEST_F(GameFolder, ExitSavesItsFiveFilesAndLeavesEmptyTablesAlone) {
  defs[def::GameName] = "aventura";
  SaveLines(Path("kelvoria.ini"), defs);
  WriteGame("aventura");
  Start();
  ASSERT_EQ(g.s.gameName, "aventura");
  g.Act([this] { LoadGame(g, "aventura"); });
  g.s.regs[3] = "porta aberta";
  g.s.regs[4] = "duas\r\nlinhas";
  const std::string fifth = g.s.regs[5];
  g.s.objs = {"chave"};
  g.s.objx = Lines(8, "y");
  g.s.scriptName = "sala";
  g.s.posic = "sala";
  g.d.windowLeft = 123;
  g.d.windowTop = 45;
  FormDestroy(g);

  for (const char* file : {"kelvoria.ini", "aventura.ini"}) {
    SCOPED_TRACE(file);
    Lines saved = LoadLines(Path(file));
    ASSERT_EQ(saved.size(), 107u);
    EXPECT_EQ(saved[def::WindowLeft], "123");
    EXPECT_EQ(saved[def::WindowTop], "45");
    EXPECT_EQ(saved[def::GameName], "aventura");
    EXPECT_EQ(saved[def::Script], "sala");
    EXPECT_EQ(saved[def::Posic], "sala");
    EXPECT_EQ(saved[def::AreaWidth], "900");
  }
  const Lines regs = LoadLines(Path("aventura.rgs"));
  EXPECT_EQ(regs[3], "porta aberta");
  // A line break stays inside its register, so the later ones keep their places.
  EXPECT_EQ(regs.size(), BuiltinRegs().size());
  EXPECT_EQ(regs[4], "duas\xA7linhas");
  EXPECT_EQ(regs[5], fifth);
  EXPECT_EQ(LoadLines(Path("aventura.obz")), (Lines{"chave"}));
  EXPECT_EQ(LoadLines(Path("aventura.obx")), Lines(8, "y"));
  EXPECT_FALSE(FileExists(Path("kelvoria.rgs")));

  // Emptied tables keep the files of the earlier save.
  Game again;
  again.Act([&] { FormCreate(again, Path("kelvoria")); });
  again.Act([&] { LoadGame(again, "aventura"); });
  again.s.objs.clear();
  again.s.objx.clear();
  again.s.regs.clear();
  FormDestroy(again);
  EXPECT_EQ(LoadLines(Path("aventura.obz")), (Lines{"chave"}));
  EXPECT_EQ(LoadLines(Path("aventura.obx")), Lines(8, "y"));
  EXPECT_EQ(LoadLines(Path("aventura.rgs"))[3], "porta aberta");
}

TEST_F(GameFolder, LeavingAtTheOpeningScreenKeepsTheSavedGame) {
  WriteGame();
  Lines progress = BuiltinRegs();
  progress[7] = "tesouro achado";
  SaveLines(Path("kelvoria.rgs"), progress);
  Start();
  FormDestroy(g);
  EXPECT_EQ(LoadLines(Path("kelvoria.rgs")), progress);
  EXPECT_EQ(LoadLines(Path("kelvoria.obz")), (Lines{"chave", "lanterna"}));
}

TEST_F(GameFolder, WithoutAGameNameOnlyTheProgramDefinitionsAreWritten) {
  WriteGame();
  Start();
  g.Act([this] { LoadGame(g, "kelvoria"); });
  RemoveFile(Path("kelvoria.rgs"));
  g.s.gameName.clear();
  FormDestroy(g);
  EXPECT_FALSE(FileExists(Path("kelvoria.rgs")));
  EXPECT_EQ(LoadLines(Path("kelvoria.ini"))[def::GameName], "");
}

}  // namespace
}  // namespace kv

namespace kv {
namespace {

// The demo game, played for a while, then started again: play resumes from
// the files written at exit.
using DemoGame = GameTest;

// A text with a line break ("regtxt=" turns "\xA7" into one in mode "1", and
// "#n" copies it into any command) stays inside its line of the object
// table and of the definitions: every file keeps one line per entry, and the
// next start finds every object and definition in its place.
TEST_F(DemoGame, LineBreaksFromScriptsStayInsideTheirLinesOfEveryFile) {
  CopyFiles("game");
  const std::string program = Path("kelvoria");
  g.Act([&] { FormCreate(g, program); });
  g.Act([&] { TelAberDblClick(g); });
  ASSERT_TRUE(g.reportedErrors.empty()) << g.reportedErrors[0];
  Run({"modo= 1", "regtxt= 5,'duas\xC2\xA7linhas'", "setdscobj= chave,#5", "setnomobj= oleo,#5",
       "defini= 72,#5", "setpos= #5"});
  ASSERT_TRUE(g.reportedErrors.empty()) << g.reportedErrors[0];
  ASSERT_EQ(g.s.regs[5], "duas\r\nlinhas");
  const size_t objects = g.s.objs.size(), defs = g.s.defs.size();
  const std::string after = g.s.defs[73];
  // The run's own save.
  EXPECT_EQ(LoadLines(Path("kelvoria.obx")).size(), objects * 8);
  FormDestroy(g);
  EXPECT_EQ(LoadLines(Path("kelvoria.obx")).size(), objects * 8);
  EXPECT_EQ(LoadLines(Path("kelvoria.ini")).size(), defs);
  EXPECT_EQ(LoadLines(Path("kelvoria.obz")).size(), objects);

  Game next;
  next.Act([&] { FormCreate(next, program); });
  next.Act([&] { TelAberDblClick(next); });
  ASSERT_TRUE(next.reportedErrors.empty()) << next.reportedErrors[0];
  const std::string kept = "duas\xA7linhas";
  EXPECT_EQ(next.s.objx[FindObject(next, "chave") * 8 + 2], kept);
  EXPECT_EQ(next.s.objx[FindObject(next, "oleo") * 8 + 1], kept);
  EXPECT_EQ(next.s.objx[FindObject(next, "concha") * 8], "concha");
  EXPECT_EQ(next.s.defs[72], kept);
  EXPECT_EQ(next.s.defs[73], after);
  EXPECT_EQ(next.s.regs[5], kept);
}

TEST_F(DemoGame, ResumesFromTheFilesSavedAtExit) {
  CopyFiles("game");
  const std::string program = Path("kelvoria");
  QImage map;
  {
    g.Act([&] { FormCreate(g, program); });
    g.Act([&] { TelAberDblClick(g); });
    g.Act([&] { g.RunScript("novo"); });
    g.Act([&] { g.RunScript("pegar&Prm=concha"); });
    g.Act([&] { g.RunScript("vila"); });
    ASSERT_TRUE(g.reportedErrors.empty()) << g.reportedErrors[0];
    map = g.d.MapJog.pic.image;
    FormDestroy(g);
  }

  Game next;
  next.Act([&] { FormCreate(next, program); });
  next.Act([&] { TelAberDblClick(next); });
  ASSERT_TRUE(next.reportedErrors.empty()) << next.reportedErrors[0];
  EXPECT_EQ(next.s.posic, "vila");
  EXPECT_EQ(next.s.regs[200], "jogando");
  ASSERT_GE(FindObject(next, "concha"), 0);
  EXPECT_EQ(next.s.objx[FindObject(next, "concha") * 8 + 3], "jog");
  // The opening offers to continue where the player left.
  bool offered = false;
  for (const Hotspot& h : next.hot.entries) offered |= h.active && h.target == "@pos";
  EXPECT_TRUE(offered);
  // The map as far as the player had built it, from its saved file.
  EXPECT_EQ(next.d.MapJog.pic.image, map);
}

}  // namespace
}  // namespace kv
