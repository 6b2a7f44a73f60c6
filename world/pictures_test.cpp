// Pictures: the picture kinds into controls and buffers, the picture form
// of "display=", the overlay, "telpos=" and "cinza=".
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/defaults.h"
#include "engine/errors.h"
#include "engine/linefile.h"
#include "world/game.h"
#include "world/game_fixture.h"
#include "world/pictures.h"

namespace kv {
namespace {

const std::string kFixtures =
    std::string(std::getenv("KV_SOURCE_DIR") ? std::getenv("KV_SOURCE_DIR") : ".") +
    "/world/testgames/pictures/game/";

constexpr QRgb kBlue = 0xFF0000FF;
constexpr QRgb kRed = 0xFFFF0000;
constexpr QRgb kGreen = 0xFF00FF00;

// A game in a scratch folder holding the fixture pictures, with the picture
// screen and panel buffers at their sizes and filled blue.
class PictureTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    OpenIn(dir.path());
  }

  void OpenIn(const std::string& folder) {
    QDir().mkpath(QString::fromStdString(folder));
    for (const QString& f : QDir(QString::fromStdString(kFixtures)).entryList(QDir::Files))
      QFile::copy(QString::fromStdString(kFixtures) + f, QString::fromStdString(folder) + f);
    g.SetProgramPath(folder + "kelvoria");
    g.LoadStartupDefs();
    g.debugLines.clear();
    g.s.regs = BuiltinRegs();
    SizeSurfaces(kBlue);
  }

  std::string Path(const std::string& name) { return g.s.GamePath(name); }
};

std::string Hex(QRgb c) { return HexColour(c); }

// Row 0 of a canvas as colour texts.
std::vector<std::string> Row(const Canvas& c) {
  std::vector<std::string> out;
  for (int x = 0; x < c.Width(); ++x) out.push_back(Hex(c.Pixel(x, 0)));
  return out;
}

TEST_F(PictureTest, ReadPngFailureEndsTheRunAndWhatWasDrawnStays) {
  // Through the script, the error ends the run; what was drawn stays.
  g.s.mode = ScreenMode::Picture;
  g.Act([&] {
    Line("display= porta.png,tel,0,0");
    Line("display= cortada.png,fnc");
    Line("display= porta.png,fnc");
  });
  ASSERT_EQ(g.reportedErrors, Lines{"Error Reading File!"});
  EXPECT_EQ(g.d.BufTela.Pixel(0, 0), kRed);
  EXPECT_EQ(g.d.BufFunc.Pixel(0, 0), kBlue);
}

TEST_F(PictureTest, LoadPictureReadsEveryKindAndKeepsTheTargetOnFailure) {
  Control target;
  target.pic.SetSize(2, 2);
  target.pic.brush = kBlue;
  target.pic.FillAll();

  // Undecodable or missing JPEG/BMP/GIF: the target keeps its picture.
  QFile::copy(QString::fromStdString(Path("texto.png")), QString::fromStdString(Path("ruim.jpg")));
  for (const char* name : {"ruim.jpg", "falta.jpg", "falta.bmp", "falta.gif"}) {
    LoadPicture(g, name, target);
    EXPECT_EQ(target.pic.Width(), 2) << name;
    EXPECT_EQ(target.pic.Pixel(0, 0), kBlue) << name;
  }
  EXPECT_EQ(g.debugLines.back(), "N\xE3o encontrei arquivo: falta.gif");
  EXPECT_EQ(g.debugLines.size(), 3u);  // the existing bad file is not "missing"

  LoadPicture(g, "sala.jpg", target);
  ASSERT_EQ(target.pic.Width(), 16);
  // Solid JPEG blocks come back within the colour conversion's rounding.
  auto near = [](QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) <= 3 && std::abs(qGreen(a) - qGreen(b)) <= 3 &&
           std::abs(qBlue(a) - qBlue(b)) <= 3;
  };
  EXPECT_TRUE(near(target.pic.Pixel(2, 2), kRed));
  EXPECT_TRUE(near(target.pic.Pixel(12, 2), kGreen));
  EXPECT_TRUE(near(target.pic.Pixel(2, 12), kBlue));
  EXPECT_TRUE(near(target.pic.Pixel(12, 12), kWhite));

  LoadPicture(g, "porta.bmp", target);
  EXPECT_EQ(Row(target.pic), (std::vector<std::string>{"0000FF", "0000FF", "0000FF", "0000FF",
                                                       "FF00FF", "FF00FF", "FF00FF", "FF00FF"}));
  // A name with accents (Windows-1252 bytes, as the scripts write it).
  std::filesystem::copy_file(Path("porta.bmp"), Path("p\xF4rta.bmp"));
  target.pic.Clear();
  LoadPicture(g, "p\xF4rta.bmp", target);
  EXPECT_EQ(target.pic.Width(), 8);
  std::filesystem::remove(Path("p\xF4rta.bmp"));  // the toolkit cannot name it to clean up
  LoadPicture(g, "anim.gif", target);             // the first of its two images
  EXPECT_EQ(target.pic.Width(), 4);
  EXPECT_EQ(target.pic.Pixel(3, 3), kGreen);

  // An empty name clears the target and is logged as missing.
  LoadPicture(g, "", target);
  EXPECT_TRUE(target.pic.Empty());
  EXPECT_EQ(g.debugLines.back(), "N\xE3o encontrei arquivo: ");
}

TEST_F(PictureTest, PictureKindComesFromTheFileNameNotTheFolder) {
  // A game folder whose path holds ".png": a BMP is still read as a BMP.
  OpenIn(dir.path() + "jogo.png/");
  Control target;
  LoadPicture(g, "porta.bmp", target);
  EXPECT_EQ(target.pic.Width(), 8);
  EXPECT_TRUE(g.reportedErrors.empty());
}

TEST_F(PictureTest, LoadIntoPictureScreenDrawsBufferAndLeavesMagentaOut) {
  LoadPicture(g, "porta.png", g.d.Tela);
  EXPECT_EQ(g.d.Tela.pic.Pixel(0, 0), kBlue);  // the screen itself waits for the end of the run
  EXPECT_EQ(g.d.BufTela.Pixel(0, 0), kRed);
  EXPECT_EQ(g.d.BufTela.Pixel(45, 25), kBlue);  // magenta window left out
  EXPECT_EQ(g.d.BufTela.Pixel(100, 0), kBlue);  // beyond the picture
  const Canvas& shp = g.d.BufShp.pic;
  EXPECT_EQ(shp.image.format(), QImage::Format_RGB32);
  EXPECT_TRUE(shp.transparent);
  EXPECT_EQ(shp.transparentColour, kMagenta);
  EXPECT_EQ(shp.Pixel(45, 25), kMagenta);
}

TEST_F(PictureTest, DisplayDrawsAtSizeOrStretchedWithMagentaLeftOut) {
  g.s.mode = ScreenMode::Picture;
  Line("display= porta.png,tel,10,20");
  EXPECT_EQ(g.d.BufTela.Pixel(10, 20), kRed);
  EXPECT_EQ(g.d.BufTela.Pixel(109, 69), kRed);
  EXPECT_EQ(g.d.BufTela.Pixel(110, 70), kBlue);
  EXPECT_EQ(g.d.BufTela.Pixel(55, 45), kBlue);  // the window (40..59, 20..29) + (10, 20)

  g.d.BufTela.FillAll();
  Line("display= porta.png,tel,10,20,200,100");
  EXPECT_EQ(g.d.BufTela.Pixel(209, 119), kRed);
  EXPECT_EQ(g.d.BufTela.Pixel(210, 120), kBlue);
  EXPECT_EQ(g.d.BufTela.Pixel(10 + 100, 20 + 50), kBlue);  // the window, twice as large
  EXPECT_EQ(g.d.BufTela.Pixel(10 + 70, 20 + 50), kRed);

  // Every mode draws on "fnc" and "pan"; "tel" in mode 0 draws nothing.
  g.s.mode = ScreenMode::FullText;
  g.d.BufTela.FillAll();
  Line("display= sala.jpg,tel");
  Line("display= sala.jpg,fnc,5,5");
  Line("display= porta.png,pan,1,1");
  EXPECT_EQ(g.d.BufTela.Pixel(0, 0), kBlue);
  EXPECT_NE(g.d.BufFunc.Pixel(5, 5), kBlue);
  EXPECT_EQ(g.d.Imp.pic.Pixel(1, 1), kRed);
  EXPECT_EQ(g.d.Imp.pic.Pixel(46, 26), kBlue);  // the magenta window left out

  // An unknown surface, or a missing file (not even logged), does nothing.
  g.s.mode = ScreenMode::Picture;
  g.debugLines.clear();
  g.d.BufTela.FillAll();
  Line("display= porta.png,xyz");
  Line("display= falta.png,tel");
  EXPECT_EQ(g.d.BufTela.Pixel(0, 0), kBlue);
  EXPECT_TRUE(g.debugLines.empty());
  EXPECT_TRUE(g.reportedErrors.empty());
}

TEST_F(PictureTest, DisplayInWebPageModeAddsALine) {
  g.s.mode = ScreenMode::WebPage;
  const std::string url = g.s.gameFolderUrl;
  struct Case {
    const char* line;
    std::string page;
  } cases[] = {
      {"display= porta.png,tel,10,20",
       "<img src=" + url + "porta.png width=100 height=50 border=0 >"},
      {"display= porta.png,tel,,,70,x,left",
       "<img src=" + url + "porta.png width=70 height=x border=0 align=left>"},
      {"display= porta.png,tel,10,20,,,center",
       "<div align=center><img src=" + url + "porta.png width=100 height=50 border=0 ></div>"},
  };
  for (const Case& c : cases) {
    g.web.lines.clear();
    Line(c.line);
    EXPECT_EQ(g.web.lines, Lines{c.page}) << c.line;
  }
  g.web.lines.clear();
  Line("display= porta.png,fnc");  // the panel is drawn in mode 2 as well
  EXPECT_TRUE(g.web.lines.empty());
  EXPECT_EQ(g.d.BufFunc.Pixel(0, 0), kRed);
}

TEST_F(PictureTest, DisplayOnTheCanvasFollowsTheTextPositionAndGrowsIt) {
  g.s.mode = ScreenMode::Canvas;
  g.d.TelMod3.height = 240;
  g.d.TelMod3.pic.SetSize(650, 240);
  g.s.text.x = 0;
  g.s.text.y = 200;
  Line("display= porta.png,tel");
  EXPECT_EQ(g.d.TelMod3.height, 260);
  EXPECT_EQ(g.d.TelMod3.pic.Height(), 260);
  EXPECT_EQ(g.s.text.y, 250);
  EXPECT_EQ(g.d.TelMod3.pic.Pixel(0, 200), kRed);
  EXPECT_EQ(g.d.TelMod3.pic.Pixel(99, 249), kRed);
  EXPECT_EQ(g.d.TelMod3.pic.Pixel(0, 255), kBlue);  // the new rows take the fill colour

  // Stretched, the text position still moves by the picture's own height.
  Line("display= porta.png,tel,5,0,20,10");
  EXPECT_EQ(g.s.text.y, 300);
}

TEST_F(PictureTest, OverlayIsDrawnAtTheEndOfEveryRunUntilOff) {
  g.s.mode = ScreenMode::Picture;
  SaveLines(Path("vazio.scx"), {"'nada"});
  Line("hud= hud.bmp");
  Line("hud= 500,10");
  EXPECT_FALSE(g.hudOn);
  Line("hud= on");
  EXPECT_EQ(g.d.BufTela.Pixel(500, 10), kGreen);
  EXPECT_EQ(g.d.BufTela.Pixel(504, 14), kBlue);  // magenta centre left out

  // A run may prepare the buffer as it likes; the overlay comes back on top.
  g.d.BufTela.FillAll();
  g.Act([&] { g.RunScript("vazio"); });
  EXPECT_EQ(g.d.BufTela.Pixel(500, 10), kGreen);
  EXPECT_EQ(g.d.BufTela.Pixel(509, 19), kGreen);
  EXPECT_NE(g.d.BufTela.Pixel(510, 20), kGreen);
  EXPECT_NE(g.d.BufTela.Pixel(504, 14), kGreen);

  // In another mode only "off" counts.
  g.s.mode = ScreenMode::WebPage;
  Line("hud= 0,0");
  Line("hud= off");
  g.s.mode = ScreenMode::Picture;
  g.d.BufTela.FillAll();
  g.Act([&] { g.RunScript("vazio"); });
  EXPECT_NE(g.d.BufTela.Pixel(500, 10), kGreen);
  EXPECT_EQ(g.hudX, 500);
  EXPECT_TRUE(g.reportedErrors.empty());
}

TEST_F(PictureTest, TelposSetsTheClickAnywhereScriptAndThePicture) {
  g.s.exits[kNorte] = "corredor";
  g.s.mode = ScreenMode::Picture;
  Line("telpos= porta.png,@norte");
  EXPECT_EQ(g.s.clickAnywhereScript, "corredor");
  EXPECT_EQ(g.d.Tela.cursor, 1);
  EXPECT_EQ(g.d.BufTela.Pixel(0, 0), kRed);
  Line("telpos= porta.png");
  EXPECT_EQ(g.s.clickAnywhereScript, "");
  EXPECT_EQ(g.d.Tela.cursor, 0);

  g.s.mode = ScreenMode::WebPage;
  Line("telpos= sala.jpg,@norte");
  Line("telpos= sala.jpg");
  EXPECT_EQ(g.web.lines,
            (Lines{"<a href=Scp=corredor><img src=" + g.s.gameFolderUrl +
                       "sala.jpg width=670px border=0></a>",
                   "<img src=" + g.s.gameFolderUrl + "sala.jpg width=670px border=0>"}));

  g.s.mode = ScreenMode::Canvas;
  Line("telpos= porta.bmp");
  EXPECT_EQ(g.d.TelMod3.pic.Width(), 8);

  Line("cleardir");
  EXPECT_EQ(g.s.exits[kNorte], "");

  // Every run starts without it.
  g.s.mode = ScreenMode::Picture;
  Line("telpos= porta.png,sala");
  Run({"reg= 1,x"});
  EXPECT_EQ(g.s.clickAnywhereScript, "");
}

TEST_F(PictureTest, GreyAndTint) {
  struct Case {
    const char* line;
    QRgb before;
    QRgb after;
  } cases[] = {
      // 0.3 R + 0.59 G + 0.11 B, halves to the even neighbour.
      {"cinza= tel,0", qRgb(100, 150, 200), qRgb(140, 140, 140)},  // 140.5
      {"cinza= tel,0", qRgb(5, 0, 0), qRgb(2, 2, 2)},              // 1.5
      {"cinza= tel,0", qRgb(15, 0, 0), qRgb(4, 4, 4)},             // 4.5
      {"cinza= tel,0", qRgb(0, 1, 0), qRgb(1, 1, 1)},              // 0.59
      {"cinza= tel,0,50", qRgb(100, 150, 200), qRgb(190, 190, 190)},
      {"cinza= tel,0,50", qRgb(250, 250, 250), qRgb(255, 255, 255)},
      {"cinza= tel,0,-300", kWhite, kBlack},
      {"cinza= tel,0,x,y", qRgb(100, 150, 200), qRgb(140, 140, 140)},
      // Tint: each channel kept inside limit - level ... limit.
      {"cinza= tel,FF0000,40", qRgb(100, 150, 200), qRgb(215, 0, 0)},
      {"cinza= tel,FF0000,40", qRgb(230, 150, 200), qRgb(230, 0, 0)},
      {"cinza= tel,808080", qRgb(100, 150, 200), qRgb(100, 128, 128)},
      // No colour: the background colour 219439 tints.
      {"cinza= tel", qRgb(100, 150, 200), qRgb(0x21, 0x94, 0x39)},
      // Not hexadecimal: grey. Negative (eight digits): unchanged.
      {"cinza= tel,verde", qRgb(100, 150, 200), qRgb(140, 140, 140)},
      {"cinza= tel,FFFFFFFF", qRgb(100, 150, 200), qRgb(100, 150, 200)},
      {"cinza= fnc,0", qRgb(100, 150, 200), qRgb(140, 140, 140)},
      {"cinza= pan,0", qRgb(100, 150, 200), qRgb(140, 140, 140)},
      {"cinza= xyz,0", qRgb(100, 150, 200), qRgb(100, 150, 200)},
  };
  g.s.mode = ScreenMode::Picture;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    for (Canvas* canvas : {&g.d.BufTela, &g.d.BufFunc, &g.d.Imp.pic}) {
      canvas->brush = c.before;
      canvas->FillAll();
    }
    Line(c.line);
    Canvas& canvas = Contains(c.line, "fnc")   ? g.d.BufFunc
                     : Contains(c.line, "pan") ? g.d.Imp.pic
                                               : g.d.BufTela;
    EXPECT_EQ(Hex(canvas.Pixel(0, 0)), Hex(c.after));
    EXPECT_EQ(Hex(canvas.Pixel(canvas.Width() - 1, canvas.Height() - 1)), Hex(c.after));
  }
}

TEST_F(PictureTest, GreyMatchesTheFormulaForManyColours) {
  // Every pixel of the screen a different colour, so that every lane of the
  // fast path and the row ends meet halves, near-halves and the limits.
  g.s.mode = ScreenMode::Picture;
  Canvas& buf = g.d.BufTela;
  auto colour = [](int x, int y) {
    const int i = y * 670 + x;
    return qRgb(i % 256, (i / 256 * 37) % 256, (i * 7 / 3) % 256);
  };
  for (int level : {0, 20, -13}) {
    SCOPED_TRACE(level);
    for (int y = 0; y < 280; ++y)
      for (int x = 0; x < 670; ++x) buf.image.setPixel(x, y, colour(x, y));
    Line("cinza= tel,0," + IntText(level));
    int wrong = 0;
    for (int y = 0; y < 280; ++y)
      for (int x = 0; x < 670; ++x) {
        const QRgb c = colour(x, y);
        // The division is exact in doubles at halves; nearbyint rounds them to even.
        const double grey = (30 * qRed(c) + 59 * qGreen(c) + 11 * qBlue(c)) / 100.0;
        const int v = std::clamp(static_cast<int>(std::nearbyint(grey)) + level, 0, 255);
        if (buf.Pixel(x, y) != qRgb(v, v, v)) ++wrong;
      }
    EXPECT_EQ(wrong, 0);
  }
}

TEST_F(PictureTest, GreyKeepsToItsRectangle) {
  g.s.mode = ScreenMode::Picture;
  g.d.BufTela.brush = qRgb(100, 150, 200);
  g.d.BufTela.FillAll();
  Line("cinza= tel,FF0000,40,0,0,100,100");
  EXPECT_EQ(g.d.BufTela.Pixel(99, 99), qRgb(215, 0, 0));
  EXPECT_EQ(g.d.BufTela.Pixel(100, 0), qRgb(100, 150, 200));
  EXPECT_EQ(g.d.BufTela.Pixel(0, 100), qRgb(100, 150, 200));

  // From x, y to the far edges when width and height are no numbers; a
  // rectangle reaching outside the picture is cut at its edges.
  Line("cinza= tel,0,0,600,250,w,h");
  EXPECT_EQ(g.d.BufTela.Pixel(669, 279), qRgb(140, 140, 140));
  EXPECT_EQ(g.d.BufTela.Pixel(599, 279), qRgb(100, 150, 200));
  Line("cinza= tel,0,0,-10,-10,5000,5000");
  EXPECT_EQ(g.d.BufTela.Pixel(0, 0), qRgb(64, 64, 64));  // 0.3 x 215 = 64.5
  EXPECT_EQ(g.d.BufTela.Pixel(669, 0), qRgb(140, 140, 140));
}

// Decoded pictures are kept; a file changed on disk, even in the same moment
// and at the same size, is decoded again, and one gone is missing again.
TEST_F(PictureTest, APictureChangedOnDiskIsDecodedAgain) {
  for (const char* name : {"muda.png", "muda.bmp"}) {
    SCOPED_TRACE(name);
    const QString file = QString::fromStdString(Path(name));
    const char* kind = QString(name).endsWith("png") ? "PNG" : "BMP";
    QImage img(4, 4, QImage::Format_RGB32);
    Control target;
    for (QRgb colour : {kRed, kGreen, kRed}) {
      img.fill(colour);
      ASSERT_TRUE(img.save(file, kind));
      LoadPicture(g, name, target);
      EXPECT_EQ(target.pic.Pixel(1, 1), colour);
    }
    QFile::remove(file);
    if (std::string(kind) == "PNG") {
      EXPECT_THROW(LoadPicture(g, name, target), EngineError);
    } else {
      LoadPicture(g, name, target);  // keeps what it had
      EXPECT_EQ(target.pic.Pixel(1, 1), kRed);
    }
    EXPECT_EQ(g.debugLines.back(), std::string("N\xE3o encontrei arquivo: ") + name);
  }
}

// The debug log adds each line to the end of "debug.txt"; a file that no
// longer holds the lines before is written whole again.
TEST_F(PictureTest, TheDebugFileHoldsEveryLineOfTheLog) {
  Control target;
  for (int i = 0; i < 3; ++i) LoadPicture(g, "falta" + std::to_string(i) + ".jpg", target);
  EXPECT_EQ(LoadLines(Path("debug.txt")), g.debugLines);
  QFile::remove(QString::fromStdString(Path("debug.txt")));
  LoadPicture(g, "outra.jpg", target);
  EXPECT_EQ(LoadLines(Path("debug.txt")), g.debugLines);
  EXPECT_EQ(g.debugLines.size(), 4u);
}

}  // namespace
}  // namespace kv
