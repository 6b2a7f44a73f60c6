// Names from the game's own files never reach outside the game folder: a
// name with a path separator, "..", or a NUL is read as a missing file and
// never written, the game name included.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>

#include "engine/defaults.h"
#include "engine/linefile.h"
#include "world/game.h"
#include "world/game_fixture.h"
#include "world/gamesession.h"
#include "world/parser.h"

namespace kv {
namespace {

// The game folder "jogo" and beside it "fora", whose files would give
// themselves away if they were read: scripts that set register 1, a command
// table, an object, pictures. (The red "p.bmp" of the game folder is named
// only with a NUL after it.)
class OutsideNames : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    QDir().mkpath(QString::fromStdString(dir / "jogo"));
    QDir().mkpath(QString::fromStdString(dir / "fora"));
    g.SetProgramPath(dir / "jogo/kelvoria");
    g.s.defs = BuiltinDefs();
    g.s.defs.resize(107);
    g.s.regs = BuiltinRegs();
    SizeSurfaces(kBlue);
    testing::WriteScript(dir / "fora/x.scx", {"reg= 1,fora", "reg= 1,fora"});
    testing::WriteScript(dir / "fora/cmds.scx", {"FUGIR|../fora/x"});
    SaveLines(dir / "fora/o.obj", {"o", "O", "de fora", "jog", "", "", "", ""});
    QImage red(4, 4, QImage::Format_RGB32);
    red.fill(0xFFFF0000);
    for (const char* f : {"fora/p.png", "fora/p.bmp", "jogo/p.bmp"})
      red.save(QString::fromStdString(dir / f));
    testing::WriteScript(dir / "jogo/t.scx", {"reg= 1,jogo"});
    g.s.regs[1] = "";
  }
  static constexpr QRgb kBlue = 0xFF0000FF;
};

TEST_F(OutsideNames, ScriptsCommandsObjectsAndPicturesOutsideAreMissingFiles) {
  const struct {
    const char* mode;
    std::vector<std::string> lines;
    bool error;  // a missing file that this command must have is an error
  } cases[] = {
      {"1", {"script ../fora/x"}, true},
      {"1", {"gosub ../fora/x"}, false},
      {"1", {"display= ../fora/p.png,fnc"}, false},
      {"1", {"display= ../fora/p.bmp,tel,0,0"}, false},
      {"1", {"telpos= ../fora/p.bmp"}, false},
      {"1", {"telpos= ../fora/p.png"}, true},  // a PNG that cannot be opened
      {"3", {"telpos= ../fora/p.bmp"}, false},
      {"1", {"hud= ../fora/p.bmp", "hud= on"}, false},
      // The name ends at the NUL for the system: it would open p.bmp.
      {"1", {std::string("display= p.bmp") + '\0' + ".gif,fnc"}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lines[0]);
    SetUp();
    g.s.mode = ModeSetting::Read(c.mode);
    g.reportedErrors.clear();
    g.Act([&] {
      for (const std::string& l : c.lines) g.exec.ExecuteLine(l);
    });
    EXPECT_EQ(g.reportedErrors.size(), c.error ? 1u : 0u);
    EXPECT_EQ(g.s.regs[1], "");
    for (const Canvas* pic : {&g.d.BufTela, &g.d.BufFunc, &g.d.TelMod3.pic})
      EXPECT_NE(pic->Pixel(1, 1), 0xFFFF0000u);
    EXPECT_TRUE(g.d.Hud.pic.Empty());
  }

  // A run of a name outside, a typed command whose table is outside, and the
  // objects of a list that names one outside.
  g.Act([&] { g.RunScript("t"); });
  g.Act([&] { g.RunScript("../fora/x"); });
  EXPECT_EQ(g.s.regs[1], "jogo");  // the loaded lines ran again
  g.s.commandTable = "../fora/cmds";
  g.reportedErrors.clear();
  g.d.Input.text = "FUGIR";
  g.Act([&] { SubmitCommand(g); });
  EXPECT_EQ(g.reportedErrors.size(), 1u);
  EXPECT_EQ(g.s.regs[1], "jogo");
  g.s.objs = {"../fora/o"};
  g.reportedErrors.clear();
  RunLines({"reset objs"});
  EXPECT_EQ(g.reportedErrors.size(), 1u);
  EXPECT_TRUE(g.s.objx.empty());
}

// A game name that leads outside: its files there are neither read nor
// written; every save says so, and the program's own definitions are saved.
TEST_F(OutsideNames, AGameNameOutsideTheFolderReadsAndWritesNothingThere) {
  Lines defs = BuiltinDefs();
  defs.resize(107);
  defs[def::GameName] = "../fora/pwn";
  SaveLines(dir / "jogo/kelvoria.ini", defs);
  for (const char* ext : {".ini", ".rgs", ".obz", ".obx"})
    SaveLines(dir / (std::string("fora/pwn") + ext), defs);
  const std::vector<std::string> outside = testing::ScratchFolder::FilesOf(dir / "fora");

  Game game;
  game.Act([&] { FormCreate(game, dir / "jogo/kelvoria"); });
  EXPECT_EQ(game.s.gameName, "../fora/pwn");
  game.Act([&] { TelAberDblClick(game); });
  ASSERT_FALSE(game.reportedErrors.empty());  // the load finds no game files
  EXPECT_FALSE(game.shell.gameLoaded);
  game.reportedErrors.clear();
  game.Act([&] { game.RunScript("t"); });
  ASSERT_EQ(game.reportedErrors.size(), 1u);  // the run's save is refused
  EXPECT_NE(game.reportedErrors[0].find("../fora/pwn.rgs"), std::string::npos)
      << game.reportedErrors[0];
  game.shell.gameLoaded = true;  // as if it had been read: the exit save
  game.reportedErrors.clear();
  FormDestroy(game);
  EXPECT_EQ(game.reportedErrors.size(), 1u);
  EXPECT_EQ(LoadLines(dir / "jogo/kelvoria.ini")[def::GameName], "../fora/pwn");
  EXPECT_EQ(testing::ScratchFolder::FilesOf(dir / "fora"), outside);
  EXPECT_EQ(LoadLines(dir / "fora/pwn.rgs"), defs);
}

}  // namespace
}  // namespace kv
