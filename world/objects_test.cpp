// Objects: the order of Objs, the object files, the commands that read, move
// and test objects, their sentences, and the picture grid of "dispobj=".
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "engine/defaults.h"
#include "engine/errors.h"
#include "engine/linefile.h"
#include "world/game.h"
#include "world/game_fixture.h"
#include "world/objects.h"

namespace kv {
namespace {

const std::string kPictures =
    std::string(std::getenv("KV_SOURCE_DIR") ? std::getenv("KV_SOURCE_DIR") : ".") +
    "/world/testgames/pictures/game/";

constexpr QRgb kBlue = 0xFF0000FF;
constexpr QRgb kRed = 0xFFFF0000;

class ObjectTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    folder = dir.path();
    QFile::copy(QString::fromStdString(kPictures + "porta.png"),
                QString::fromStdString(folder + "porta.png"));
    g.LoadStartupDefs();
    g.s.gameName = "jogo";
    g.s.regs = BuiltinRegs();
    g.s.posic = "sala";
    SizeSurfaces(kBlue);
  }

  // Objects straight into the tables: {name, key, title, description, place, picture}.
  void Objects(std::initializer_list<std::array<std::string, 6>> list) {
    g.s.objs.clear();
    g.s.objx.clear();
    for (const auto& o : list) {
      g.s.objs.push_back(o[0]);
      g.s.objx.insert(g.s.objx.end(), {o[1], o[2], o[3], o[4], o[5], "", "", ""});
    }
  }
  // N objects named o01.. with key kNN, all at `place`, with the door picture.
  void ManyObjects(int n, const std::string& place) {
    g.s.objs.clear();
    g.s.objx.clear();
    for (int i = 0; i < n; ++i) {
      std::string k = (i < 9 ? "0" : "") + IntText(i + 1);
      g.s.objs.push_back("o" + k);
      g.s.objx.insert(g.s.objx.end(), {"k" + k, "", "", place, "porta.png", "", "", ""});
    }
  }

  // Runs a line as the first of a script whose second line is ":L"; true
  // when it jumped there.
  bool Jumps(const std::string& line) {
    g.s.script = {line, ":L"};
    g.s.lineIndex = 0;
    Line(line);
    return g.s.lineIndex == 2;
  }
  std::string Loc(int i) { return g.s.objx[i * 8 + 3]; }

  std::string folder;
};

TEST(ObjectOrder, NamesSortWithCaseAndAccentsFoldedThenByBytes) {
  Lines objs;
  for (const char* n : {"banana", "Zebra", "abacate", "\xE1gua", "Abacate", "\xC1gua", "ma\xE7\xE3",
                        "macaco", "banana", "10", "2"})
    InsertObjectName(objs, n);
  EXPECT_EQ(objs, (Lines{"10", "2", "Abacate", "abacate", "\xC1gua", "\xE1gua", "banana", "banana",
                         "ma\xE7\xE3", "macaco", "Zebra"}));
  // The same names in another order come out the same.
  Lines again;
  for (auto it = objs.rbegin(); it != objs.rend(); ++it) InsertObjectName(again, *it);
  EXPECT_EQ(again, objs);
}

TEST_F(ObjectTest, FieldsAreReadAndWrittenByKey) {
  Objects({{"faca", "faca", "Faca", "uma faca", "sala", "faca.png"}});
  struct Case {
    const char* line;
    std::string reg1;
  } reads[] = {
      {"getobj= 1,faca,nom", "Faca"},  {"getobj= 1,faca,dsc", "uma faca"},
      {"getobj= 1,faca,loc", "sala"},  {"getobj= 1,faca,shp", "faca.png"},
      {"getobj= 1,faca,LOC", "antes"}, {"getobj= 1,colher,nom", "antes"},
      {"getnomobj= 1,faca", "Faca"},   {"getlocobj= 1,faca", "sala"},
      {"getobj= x,faca,nom", "antes"},  // a register that is no number is register 0
  };
  for (const Case& c : reads) {
    g.s.regs[0] = g.s.regs[1] = "antes";
    Line(c.line);
    EXPECT_EQ(g.s.regs[1], c.reg1) << c.line;
  }
  EXPECT_EQ(g.s.regs[0], "Faca");

  Line("setobj= faca,tag,afiada");
  Line("setdscobj= faca,uma faca velha");
  Line("setobj= faca,xyz,nada");
  Line("setobj= faca,,nada");
  g.s.posic = "cozinha";
  Line("setobj= faca,loc,@pos");
  EXPECT_EQ(g.s.objx,
            (Lines{"faca", "Faca", "uma faca velha", "cozinha", "faca.png", "afiada", "", ""}));

  // Writing a register outside the table ends the run.
  EXPECT_THROW(Line("getobj= 99999,faca,nom"), EngineError);
  Line("getobj= 99999,colher,nom");  // an unknown key stores nothing, so nothing fails
}

TEST_F(ObjectTest, CommandsNamingOneKeyUseTheFirstObjectWithIt) {
  Objects({{"a", "chave", "", "", "sala", ""}, {"b", "chave", "", "", "sala", ""}});
  Line("pegaobj chave");
  EXPECT_EQ(Loc(0), "jog");
  EXPECT_EQ(Loc(1), "sala");

  // "tem?" counts every object with the key, "temos?" the first only.
  g.s.objx[3] = "sala";
  g.s.objx[8 + 3] = "jog";
  EXPECT_TRUE(Jumps("tem? chave,L"));
  EXPECT_FALSE(Jumps("temos? chave,L"));

  // "temos?" with an empty key tests the current object.
  g.s.objx[3] = "jog";
  Line("objeto= chave");
  EXPECT_TRUE(Jumps("temos? ,L"));
  Line("getultobj= 3");
  EXPECT_EQ(g.s.regs[3], "chave");
}

TEST_F(ObjectTest, ConditionsJumpOnTheLocation) {
  Objects({{"a", "faca", "", "", "sala", ""}});
  struct Case {
    const char* line;
    bool jumps;
  } cases[] = {
      {"ifobj= faca,sala,L", true},    {"ifobj= faca,loc,L", true},
      {"ifobj= faca,@pos,L", true},    {"ifobj= faca,jog,L", false},
      {"ifobj# faca,jog,L", true},     {"ifobj# faca,@loc,L", false},
      {"ifobj= colher,sala,L", false}, {"ifobj# colher,sala,L", false},
  };
  for (const Case& c : cases) EXPECT_EQ(Jumps(c.line), c.jumps) << c.line;
}

TEST_F(ObjectTest, MovingInBulkAndCounting) {
  Objects({{"a", "a", "", "", "sala", ""},
           {"b", "b", "", "", "sala", ""},
           {"c", "c", "", "", "@pos", ""},
           {"d", "d", "", "", "jog", ""}});
  Line("tiratudo ,jog");
  Line("tiratudo sala,");
  EXPECT_EQ(Loc(0), "sala");
  Line("conta @pos,1");
  Line("conta loc,2");
  EXPECT_EQ(g.s.regs[1], "1");  // "@pos" taken literally here
  EXPECT_EQ(g.s.regs[2], "2");
  Line("tiratudo loc,jog");
  EXPECT_EQ(Loc(0), "jog");
  EXPECT_EQ(Loc(1), "jog");
  EXPECT_EQ(Loc(2), "@pos");
  Line("poetudo jog,cofre");
  Line("soltaobj c");
  Line("poeobj= d,@loc");
  EXPECT_EQ((Lines{Loc(0), Loc(1), Loc(2), Loc(3)}), (Lines{"cofre", "cofre", "sala", "sala"}));
}

TEST_F(ObjectTest, ListSentences) {
  struct Case {
    std::initializer_list<std::array<std::string, 6>> objects;
    std::string plain, links;
  } cases[] = {
      {{{"a", "ka", "", "a", "sala", ""},
        {"b", "kb", "", "b", "jog", ""},
        {"c", "kc", "", "b", "sala", ""},
        {"d", "kd", "", "c", "sala", ""}},
       "c, b e a.",
       "<a href=Scp=kd>c</a>, <a href=Scp=kc>b</a> e <a href=Scp=ka>a</a>."},
      {{{"a", "ka", "", "uma faca", "sala", ""}}, "uma faca.", "<a href=Scp=ka>uma faca</a>."},
      {{{"a", "ka", "", "uma faca", "jog", ""}}, "", ""},
  };
  for (const Case& c : cases) {
    Objects(c.objects);
    Line("lstobj= loc,1");
    Line("lstobjlnk sala,2");
    EXPECT_EQ(g.s.regs[1], c.plain);
    EXPECT_EQ(g.s.regs[2], c.links);
  }
  Line("lstobj= @pos,1");  // only "loc" stands for the position here
  EXPECT_EQ(g.s.regs[1], "");
}

TEST_F(ObjectTest, ResetReadsTheDefinitionFilesAndSavesTheTable) {
  g.s.objs = {"a", "b", "c"};
  for (const std::string& n : g.s.objs)
    SaveLines(folder + n + ".obj",
              {"k" + n, "nome " + n, "dsc", "sala", n + ".png", "", "", "", "extra"});
  Line("reset objs");
  ASSERT_EQ(g.s.objx.size(), 24u);
  EXPECT_EQ(g.s.objx[8], "kb");
  Lines saved;
  ASSERT_TRUE(ReadLines(folder + "jogo.obx", saved));
  EXPECT_EQ(saved, g.s.objx);

  // One name: its records are replaced; a name not in Objs changes nothing
  // but its file is still read (a missing one fails).
  SaveLines(folder + "b.obj", {"kb", "novo", "", "jog", "", "", "", ""});
  Line("reset objs,b");
  EXPECT_EQ(g.s.objx[9], "novo");
  SaveLines(folder + "x.obj", {"kx", "", "", "", "", "", "", ""});
  Lines before = g.s.objx;
  Line("reset objs,x");
  EXPECT_EQ(g.s.objx, before);
  EXPECT_THROW(Line("reset objs,y"), EngineError);
}

TEST_F(ObjectTest, ShortOrMissingDefinitionEndsTheRunWithoutSaving) {
  g.s.objs = {"a", "b", "c"};
  SaveLines(folder + "a.obj", {"ka", "", "", "", "", "", "", ""});
  SaveLines(folder + "b.obj", {"kb", "", "", ""});  // four lines only
  SaveLines(folder + "c.obj", {"kc", "", "", "", "", "", "", ""});
  g.Act([&] { Line("reset objs,todos"); });
  ASSERT_EQ(g.reportedErrors.size(), 1u);
  EXPECT_TRUE(Contains(g.reportedErrors[0], "b.obj"));
  EXPECT_EQ(g.s.objx.size(), 8u);  // as far as it was filled
  EXPECT_FALSE(FileExists(folder + "jogo.obx"));

  RemoveFile(folder + "b.obj");
  EXPECT_THROW(Line("reset objs"), EngineError);
  EXPECT_FALSE(FileExists(folder + "jogo.obx"));
}

TEST_F(ObjectTest, MissingTableLinesFailInsteadOfReadingOutOfRange) {
  g.s.objs = {"a", "b"};
  g.s.objx = {"ka", "", "", "sala", "", "", "", "", "kb", "", ""};  // b is cut short
  for (const char* line : {"pegaobj kb", "conta sala,1", "lstobj= sala,1", "tiratudo sala,jog",
                           "getobj= 1,kb,loc", "tem? kb,L", "dispobj= sala,fnc"}) {
    EXPECT_THROW(Line(line), EngineError) << line;
  }
  Line("pegaobj ka");  // the first record is whole and found before the gap
  EXPECT_EQ(g.s.objx[3], "jog");
}

TEST_F(ObjectTest, ShowObjectInEachMode) {
  Objects({{"a", "faca", "Faca~afiada",
            "uma\xA7"
            "faca",
            "sala", "porta.png"}});
  g.s.mode = ScreenMode::Picture;
  g.d.Msg.text = "Antes";
  Line("showobj= faca,tit,msg");
  Line("showobj= faca,dsc,tel");
  EXPECT_EQ(g.d.Msg.text, "Antes\r\nFaca afiada\r\numa\r\nfaca\r\n");

  Line("showobj= faca,shp,pan,10,10,50,25");
  EXPECT_EQ(g.d.Imp.pic.Pixel(10, 10), kRed);
  EXPECT_EQ(g.d.Imp.pic.Pixel(59, 34), kRed);
  EXPECT_EQ(g.d.Imp.pic.Pixel(60, 35), kBlue);
  Line("showobj= faca,shp,tel,0,0");  // 180 by 180 by default
  EXPECT_EQ(g.d.BufTela.Pixel(179, 179), kRed);
  EXPECT_EQ(g.d.BufTela.Pixel(180, 0), kBlue);

  // The title on the screen keeps to its box and needs a colour.
  g.d.BufTela.FillAll();
  Line("showobj= faca,tit,tel,5,5,14,30,10,FFFF00");
  int changed = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 200; ++x) {
      bool inside = x >= 5 && x < 19 && y >= 5 && y < 35;
      if (g.d.BufTela.Pixel(x, y) != kBlue) {
        EXPECT_TRUE(inside) << x << "," << y;
        ++changed;
      }
    }
  EXPECT_GT(changed, 0);
  EXPECT_EQ(g.d.BufTela.font.size, g.s.text.fontSize);
  EXPECT_THROW(Line("showobj= faca,tit,tel,5,5"), EngineError);

  g.s.mode = ScreenMode::WebPage;
  Line("showobj= faca,tit,tel,,,,,,00FF00");
  Line("showobj= faca,dsc,tel");
  Line("showobj= faca,shp,tel,left,,90");
  EXPECT_EQ(g.web.lines,
            (Lines{"<font color=#00FF00 style=\"font-size:1.3em; \">Faca&nbsp;afiada</font>",
                   "uma<br>faca<br>",
                   "<img src=" + g.s.gameFolderUrl +
                       "porta.png width=90 height=180 border=0 align=left>"}));

  g.s.mode = ScreenMode::Canvas;
  g.web.lines.clear();
  g.d.Msg.text.clear();
  g.d.BufTela.FillAll();
  for (const char* part : {"tit", "dsc", "shp"})
    Line(std::string("showobj= faca,") + part + ",tel,0,0,10,10,0,FFFFFF");
  EXPECT_TRUE(g.web.lines.empty());
  EXPECT_TRUE(g.d.Msg.text.empty());
  EXPECT_EQ(g.d.BufTela.Pixel(0, 0), kBlue);
}

TEST_F(ObjectTest, DisplayObjectsDrawsAGridOfClickablePictures) {
  ManyObjects(12, "sala");
  g.s.objx[8 * 2 + 3] = "jog";  // the third is elsewhere and takes no cell
  g.s.mode = ScreenMode::Picture;
  Line("dispobj= loc,tel,10,20,180,72,5");
  // 36 by 36 pictures, five to a row; two rows fit into the height 72.
  std::vector<std::string> hot;
  for (int i = 0; i < 20; ++i)
    if (g.hot.entries[i].active) {
      const Hotspot& h = g.hot.entries[i];
      hot.push_back(h.target + "@" + IntText(h.left) + "," + IntText(h.top) + "/" +
                    IntText(h.width) + "x" + IntText(h.height) + "/" + IntText(h.cursor));
    }
  EXPECT_EQ(hot,
            (std::vector<std::string>{"k01@10,20/36x36/1", "k02@46,20/36x36/1", "k04@82,20/36x36/1",
                                      "k05@118,20/36x36/1", "k06@154,20/36x36/1",
                                      "k07@10,56/36x36/1", "k08@46,56/36x36/1", "k09@82,56/36x36/1",
                                      "k10@118,56/36x36/1", "k11@154,56/36x36/1"}));
  EXPECT_EQ(g.d.BufTela.Pixel(10, 20), kRed);
  EXPECT_EQ(g.d.BufTela.Pixel(189, 91), kRed);
  EXPECT_EQ(g.d.BufTela.Pixel(10, 92), kBlue);            // the third row is not drawn
  EXPECT_EQ(g.d.BufTela.Pixel(10 + 18, 20 + 14), kBlue);  // magenta left out

  // The 21st picture on a surface reuses the first slot of its range.
  ManyObjects(21, "sala");
  g.hot.Clear();
  Line("dispobj= sala,tel,0,0,180,300,5");
  Line("dispobj= sala,pan,0,0,180,300,5");
  EXPECT_EQ(g.hot.entries[0].target, "k21");
  EXPECT_EQ(g.hot.entries[1].target, "k02");
  EXPECT_EQ(g.hot.entries[40].target, "k21");
  EXPECT_EQ(g.hot.Next(Surface::Pan), 41);

  // Defaults: the panel, its size, five columns; columns below 1 make one.
  ManyObjects(2, "sala");
  g.hot.Clear();
  Line("dispobj= sala");
  EXPECT_EQ(g.hot.entries[21].left, 36);
  EXPECT_EQ(g.hot.entries[21].width, 36);
  g.hot.Clear();
  Line("dispobj= sala,fnc,0,0,100,300,0");
  EXPECT_EQ(g.hot.entries[21].top, 100);
  EXPECT_EQ(g.hot.entries[21].width, 100);

  // Mode 0 on the screen does nothing; another target draws nothing.
  g.hot.Clear();
  g.s.mode = ScreenMode::FullText;
  Line("dispobj= sala,tel");
  g.s.mode = ScreenMode::Picture;
  Line("dispobj= sala,xyz");
  for (int i = 0; i < 40; ++i) EXPECT_FALSE(g.hot.entries[i].active) << i;
}

TEST_F(ObjectTest, DisplayObjectsOnTheWebPage) {
  ManyObjects(3, "sala");
  g.s.mode = ScreenMode::WebPage;
  Line("dispobj= sala,tel,5,6,100,40,2");
  const std::string img =
      "<img src=" + g.s.gameFolderUrl + "porta.png width=50 height=50 border=0></a>";
  EXPECT_EQ(
      g.web.lines,
      (Lines{"<div style=\"width:100px; height:40px; position:absolute; top:6px; left:5px;\">",
             "<a href=Scp=k01>", img, "<a href=Scp=k02>", img, "<br>", "</div>"}));
  EXPECT_EQ(g.s.objtsClk, (Lines{"o01", "o02"}));
}

TEST_F(ObjectTest, ClickableObjectsKeepsTheFirstTwelveNames) {
  ManyObjects(15, "sala");
  g.s.mode = ScreenMode::Picture;
  g.s.objtsClk = {"velho"};
  Line("listaobjetos loc");
  ASSERT_EQ(g.s.objtsClk.size(), 12u);
  EXPECT_EQ(g.s.objtsClk.back(), "o12");
  Line("listaobjetos jog");
  EXPECT_TRUE(g.s.objtsClk.empty());
  g.s.objtsClk = {"velho"};
  Line("listaobjetos xyz");
  g.s.mode = ScreenMode::FullText;
  Line("listaobjetos loc");
  EXPECT_EQ(g.s.objtsClk, Lines{"velho"});
}

// "reset" with "mapa" deletes only a file of the game folder itself; "regs"
// goes on to the engine's registers.
TEST_F(ObjectTest, ResetDeletesOnlyTheMapFileAndEmptiesRegisters) {
  SaveLines(Path("mapa.png"), {"x"});
  SaveLines(Path("outro.png"), {"x"});
  for (const char* line :
       {"reset mapa", "reset mapa,", "reset mapa,nada.png", "reset mapa,../outro.png",
        "reset mapa,/etc/hostname", "reset mapa,.", "reset nada,outro.png"})
    EXPECT_NO_THROW(Line(line)) << line;
  EXPECT_TRUE(FileExists(Path("mapa.png")));
  Line("reset mapa,mapa.png");
  EXPECT_FALSE(FileExists(Path("mapa.png")));
  EXPECT_TRUE(FileExists(Path("outro.png")));
  g.s.regs[3] = "x";
  Line("reset regs");
  EXPECT_EQ(g.s.regs[3], "");
}

}  // namespace
}  // namespace kv
