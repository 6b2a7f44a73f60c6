// The map: its views on the surfaces, building and saving it, its page and
// the page's view, dragging it and the marker's way back to the game.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QImageReader>

#include "engine/errors.h"
#include "screens/script_coords.h"
#include "world/game_fixture.h"
#include "world/links.h"
#include "world/map.h"
#include "world/pointer.h"

namespace kv {
namespace {

constexpr QRgb kBlue = 0xFF0000FF, kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kYellow = 0xFFFFFF00;

// A colour for every point of a map up to 4096 pixels wide and high (never
// magenta below 3840), so that a copied pixel tells where it came from.
QRgb Code(int x, int y) { return qRgb(x & 255, y & 255, (x >> 8) << 4 | (y >> 8)); }

QImage CodedMap(int w, int h) {
  QImage img(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) img.setPixel(x, y, Code(x, y));
  return img;
}

class MapTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    g.s.gameName = "teste";
    UseTraceCommand();
    SizeSurfaces(kBlue);
    g.s.mode = ScreenMode::Picture;
    g.d.Abok1.activePage = kPage1;
    g.d.Sbc1.width = 670;
    g.d.Sbc1.height = 400;
  }
  void SetMap(int w, int h) {
    g.d.MapJog.pic.image = CodedMap(w, h);
    g.d.MapJog.width = w;
    g.d.MapJog.height = h;
  }
  void SaveBmp(const std::string& name, const QImage& img) {
    ASSERT_TRUE(img.save(QString::fromStdString(Path(name)), "BMP"));
  }
  void Click(Surface s, int x, int y) {
    g.Act([this, s, x, y] {
      MouseMove(g, s, x, y);
      MousePress(g, s, x, y);
      MouseRelease(g, s, x, y);
    });
  }
  // The marker's place relative to the visible area of the box.
  QPoint Marker() const {
    return QPoint(g.d.Voce.left - g.d.Sbc1.hScroll, g.d.Voce.top - g.d.Sbc1.vScroll);
  }
  QPoint Scroll() const { return QPoint(g.d.Sbc1.hScroll, g.d.Sbc1.vScroll); }

  const Lines& errors = rec.errors;
};

// --- Map views --------------------------------------------------------------------

TEST_F(MapTest, ViewOnThePanelShowsThatPartOfTheMapInABlackFrame) {
  SetMap(600, 400);
  RunLines({"defpicmap= fnc,10,200,160,90", "picmap= 300,120"});
  Canvas& panel = g.d.BufFunc;
  EXPECT_EQ(panel.Pixel(10, 200), Code(300, 120));
  EXPECT_EQ(panel.Pixel(169, 289), Code(459, 209));
  EXPECT_EQ(panel.Pixel(90, 250), Code(380, 170));
  for (QPoint p : {QPoint(9, 199), QPoint(170, 199), QPoint(9, 290), QPoint(170, 290),
                   QPoint(90, 199), QPoint(9, 250), QPoint(170, 250), QPoint(90, 290)})
    EXPECT_EQ(panel.Pixel(p.x(), p.y()), kBlack) << p.x() << "," << p.y();
  EXPECT_EQ(panel.Pixel(8, 198), kBlue);
  EXPECT_EQ(panel.Pixel(171, 291), kBlue);
  const Hotspot& h = g.hot.entries[20];
  EXPECT_TRUE(h.active);
  EXPECT_EQ(h.target, "picFmap");
  EXPECT_EQ(QRect(h.left, h.top, h.width, h.height), QRect(10, 200, 160, 90));
  EXPECT_EQ(h.cursor, 1);
  EXPECT_TRUE(h.picture.empty());

  // Without arguments the view shows the last place again; an empty
  // argument keeps that one coordinate.
  panel.FillAll();
  Line("picmap=");
  EXPECT_EQ(panel.Pixel(10, 200), Code(300, 120));
  EXPECT_TRUE(g.hot.entries[21].active);
  Line("picmap= ,50");
  EXPECT_EQ(panel.Pixel(10, 200), Code(300, 50));
  EXPECT_EQ(QPoint(g.map.lastX, g.map.lastY), QPoint(300, 50));
  // Not a number counts as 0.
  Line("picmap= x,y");
  EXPECT_EQ(panel.Pixel(10, 200), Code(0, 0));
}

TEST_F(MapTest, ViewsOnEachSurfaceAndOnNone) {
  SetMap(600, 400);
  struct Case {
    const char* keyword;
    Canvas* canvas;
    int slot;
  };
  const Case cases[] = {
      {"tel", &g.d.BufTela, 0}, {"fnc", &g.d.BufFunc, 20}, {"pan", &g.d.Imp.pic, 40},
      {"md3", nullptr, -1},     {"", nullptr, -1},         {"Tel", nullptr, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keyword);
    SizeSurfaces(kBlue);
    g.hot = HotspotTable();
    RunLines({std::string("defpicmap= ") + c.keyword + ",20,30,40,50", "picmap= 7,8"});
    for (Canvas* canvas : {&g.d.BufTela, &g.d.BufFunc, &g.d.Imp.pic, &g.d.TelMod3.pic})
      EXPECT_EQ(canvas->Pixel(20, 30), canvas == c.canvas ? Code(7, 8) : kBlue);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(g.hot.entries[i].active, i == c.slot) << i;
  }
  // Views on the background are never cleared by a run: more than twenty
  // take the background's slots again from its first.
  g.hot = HotspotTable();
  Line("defpicmap= pan,0,0,10,10");
  for (int i = 0; i < 21; ++i) Line("picmap= " + std::to_string(i) + ",0");
  EXPECT_EQ(g.hot.Next(Surface::Pan), 41);
  EXPECT_EQ(g.hot.entries[40].target, "picFmap");
}

TEST_F(MapTest, ViewBeyondTheMapAndHugeNumbersStayInside) {
  SetMap(600, 400);
  RunLines({"defpicmap= fnc,10,10,160,90", "picmap= 550,350"});
  // What lies beyond the map shows the panel's fill colour.
  EXPECT_EQ(g.d.BufFunc.Pixel(10, 10), Code(550, 350));
  EXPECT_EQ(g.d.BufFunc.Pixel(59, 59), Code(599, 399));
  EXPECT_EQ(g.d.BufFunc.Pixel(60, 59), kBlue);
  EXPECT_EQ(g.d.BufFunc.Pixel(59, 60), kBlue);
  // Numbers at the ends of their range draw what falls on the pictures
  // and nothing else.
  RunLines({"defpicmap= fnc,-2147483648,-2147483648,2147483647,2147483647",
            "picmap= 2147483647,-2147483648", "defpicmap= fnc,5,5,-10,-10", "picmap= 3,3",
            "defpicmap= fnc,2147483647,2147483647,2147483647,2147483647", "picmap= -5,-5"});
  EXPECT_EQ(g.hot.entries[21].target, "picFmap");
  EXPECT_EQ(g.hot.entries[22].width, 0);  // a negative size is an empty view
  EXPECT_EQ(g.hot.entries[23].left, kFarCoord);
}

TEST_F(MapTest, TheViewsHotspotOpensTheMapPageAndGoesBackAsItWas) {
  SetMap(600, 400);
  g.d.Abok2.visible = true;
  g.d.Input.visible = true;
  g.d.Abok1.height = 300;
  g.d.Abok1.width = 650;
  RunLines({"defpicmap= fnc,10,200,160,90", "picmap= 0,0"});
  Click(Surface::Fnc, 20, 210);
  EXPECT_EQ(g.d.Abok1.activePage, kPageMapa);
  EXPECT_FALSE(g.d.Input.visible);
  EXPECT_EQ(g.d.Abok1.height, 400);  // Defs line 97
  Click(Surface::Fnc, 20, 210);
  EXPECT_EQ(g.d.Abok1.activePage, kPage1);
  EXPECT_TRUE(g.d.Input.visible);
  EXPECT_EQ(g.d.Abok1.height, 300);
  EXPECT_EQ(g.d.Abok1.width, 650);
}

// --- Building the map and its file --------------------------------------------------

class MapFileTest : public MapTest {
 protected:
  void SetUp() override {
    MapTest::SetUp();
    QImage base(200, 150, QImage::Format_RGB32);
    base.fill(kGreen);
    SaveBmp("mapabase.bmp", base);
    // A piece whose bottom-left colour, yellow, is left out; magenta is an
    // ordinary colour in a piece.
    QImage piece(20, 10, QImage::Format_RGB32);
    piece.fill(kYellow);
    for (int y = 0; y < 10; ++y)
      for (int x = 5; x < 15; ++x) piece.setPixel(x, y, kRed);
    piece.setPixel(16, 0, kMagenta);
    SaveBmp("sala3.bmp", piece);
  }
  QImage ReadBmp(const std::string& name) {
    QImageReader reader(QString::fromStdString(Path(name)), "bmp");
    reader.setAutoDetectImageFormat(false);
    return reader.read().convertToFormat(QImage::Format_RGB32);
  }
};

TEST_F(MapFileTest, APieceIsDrawnWithoutItsCornerColourAndTheMapSavedAsABitmap) {
  RunLines({"loadmap= mapabase.bmp,mapa.bmp"});
  ASSERT_EQ(g.d.MapJog.pic.image.size(), QSize(200, 150));
  EXPECT_EQ(QSize(g.d.MapJog.width, g.d.MapJog.height), QSize(200, 150));
  RunLines({"addmap= 40,60,sala3.bmp,mapa.jpg"});
  const Canvas& map = g.d.MapJog.pic;
  EXPECT_EQ(map.Pixel(40, 60), kGreen);
  EXPECT_EQ(map.Pixel(45, 60), kRed);
  EXPECT_EQ(map.Pixel(56, 60), kMagenta);
  EXPECT_EQ(map.Pixel(54, 69), kRed);
  // Whatever the name says, the file is a Windows bitmap of the whole map.
  EXPECT_EQ(testing::ReadAll(Path("mapa.jpg")).substr(0, 2), "BM");
  EXPECT_EQ(ReadBmp("mapa.jpg"), map.image);
  EXPECT_TRUE(errors.empty());
}

// A place seen again adds its piece where it is already: the saved map is
// left alone. Any change, or a file gone, writes it again.
TEST_F(MapFileTest, APieceThatChangesNothingLeavesTheSavedMapAlone) {
  auto version = [this] {
    struct stat st {};
    EXPECT_EQ(stat(Path("mapa.bmp").c_str(), &st), 0);
    return std::pair(st.st_ino, st.st_mtim.tv_nsec);
  };
  RunLines({"loadmap= mapabase.bmp,mapa.bmp", "addmap= 40,60,sala3.bmp,mapa.bmp"});
  const auto first = version();
  RunLines({"addmap= 40,60,sala3.bmp,mapa.bmp"});
  EXPECT_EQ(version(), first);
  RunLines({"addmap= 100,60,sala3.bmp,mapa.bmp"});
  EXPECT_NE(version(), first);
  EXPECT_EQ(ReadBmp("mapa.bmp"), g.d.MapJog.pic.image);
  QFile::remove(QString::fromStdString(Path("mapa.bmp")));
  RunLines({"addmap= 100,60,sala3.bmp,mapa.bmp"});
  EXPECT_EQ(ReadBmp("mapa.bmp"), g.d.MapJog.pic.image);
  // A map loaded again from its base is another picture: saved again.
  RunLines({"loadmap= mapabase.bmp,", "addmap= 100,60,sala3.bmp,mapa.bmp"});
  EXPECT_EQ(ReadBmp("mapa.bmp"), g.d.MapJog.pic.image);
  EXPECT_EQ(g.d.MapJog.pic.Pixel(45, 60), kGreen);
  EXPECT_TRUE(errors.empty());
}

TEST_F(MapFileTest, TheSavedMapIsLoadedAtTheNextGameAndOnlyAsItsKind) {
  RunLines({"loadmap= mapabase.bmp,mapa.bmp", "addmap= 40,60,sala3.bmp,mapa.bmp",
            "addmap= 0,0,sala3.bmp,mapa.jpg", "addmap= 0,0,sala3.bmp,mapa.map"});
  // The program closed and started again.
  Game next;
  next.SetProgramPath(dir / "kelvoria");
  next.exec.ExecuteLine("loadmap= mapabase.bmp,mapa.bmp");
  EXPECT_EQ(next.d.MapJog.pic.Pixel(45, 60), kRed);
  EXPECT_EQ(next.d.MapJog.pic.Pixel(5, 0), kGreen);
  // Without the saved file: the base picture.
  next.exec.ExecuteLine("loadmap= mapabase.bmp,nenhum.bmp");
  EXPECT_EQ(next.d.MapJog.pic.Pixel(45, 60), kGreen);
  // A bitmap under a JPEG name, or a name of no picture kind, ends the run.
  for (const char* saved : {"mapa.jpg", "mapa.map"}) {
    SCOPED_TRACE(saved);
    gTrace.clear();
    Run({std::string("loadmap= mapabase.bmp,") + saved, "trace= depois"});
    EXPECT_TRUE(gTrace.empty());
  }
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find("mapa.jpg"), std::string::npos);
  EXPECT_NE(errors[1].find("mapa.map"), std::string::npos);
}

TEST_F(MapFileTest, AMissingPieceIsLoggedAndTheMapSavedAllTheSame) {
  RunLines({"loadmap= mapabase.bmp,mapa.bmp", "addmap= 40,60,sala3.bmp,mapa.bmp"});
  testing::WriteScript(Path("mapa.bmp"), {"velho"});
  // GrpTmp still holds the last piece: that is what is drawn.
  RunLines({"addmap= 100,100,nada.bmp,mapa.bmp"});
  EXPECT_EQ(g.debugLines.back(), Utf8ToCp1252("Não encontrei arquivo: nada.bmp"));
  EXPECT_EQ(g.d.MapJog.pic.Pixel(105, 100), kRed);
  EXPECT_EQ(ReadBmp("mapa.bmp"), g.d.MapJog.pic.image);
}

TEST_F(MapFileTest, AMapThatCannotBeWrittenIsReportedAndTheRunGoesOn) {
  RunLines({"loadmap= mapabase.bmp,"});
  ASSERT_TRUE(QDir().mkdir(QString::fromStdString(Path("pasta.bmp"))));
  Run({"addmap= 0,0,sala3.bmp,pasta.bmp", "addmap= 0,0,sala3.bmp,../fora.bmp",
       "addmap= 0,0,sala3.bmp,sub/dentro.bmp", "trace= depois"});
  EXPECT_EQ(gTrace, Lines{"depois"});
  EXPECT_EQ(errors.size(), 3u);
  EXPECT_TRUE(QFileInfo(QString::fromStdString(Path("pasta.bmp"))).isDir());
  EXPECT_FALSE(QFile::exists(QString::fromStdString(Path("../fora.bmp"))));
  // Without a name the piece is drawn and nothing is written.
  RunLines({"addmap= 50,50,sala3.bmp,"});
  EXPECT_EQ(g.d.MapJog.pic.Pixel(55, 50), kRed);
  EXPECT_EQ(errors.size(), 3u);
}

// --- The map page ---------------------------------------------------------------------

TEST_F(MapTest, ThePageViewIsShownWhenThePageIsShown) {
  SetMap(2000, 2000);
  Line("posmap= 200,100,300,150");
  EXPECT_EQ(Scroll(), QPoint(0, 0));
  ToggleMapPage(g);
  EXPECT_EQ(g.d.Abok1.activePage, kPageMapa);
  EXPECT_EQ(Scroll(), QPoint(300, 150));
  EXPECT_EQ(Marker(), QPoint(200, 100));
  EXPECT_EQ(QPoint(g.d.Voce.left, g.d.Voce.top), QPoint(500, 250));  // its point on the map
  // The box scrolls no further than the map, less its 8-pixel bars.
  struct Case {
    const char* line;
    QPoint scroll;
  };
  const Case cases[] = {
      {"posmap= 0,0,5000,-20", {2000 - 662, 0}},
      {"posmap= 0,0,-2147483648,2147483647", {0, 2000 - 392}},
  };
  for (const Case& c : cases) {
    Line(c.line);
    RestoreMapView(g);
    EXPECT_EQ(Scroll(), c.scroll) << c.line;
  }
  // A map narrower than the box does not scroll across; its bar is gone,
  // so the height has the whole box.
  SetMap(600, 2000);
  RestoreMapView(g);
  EXPECT_EQ(Scroll(), QPoint(0, 2000 - 400));
}

TEST_F(MapTest, ARunOnTheMapPageKeepsItAndShowsThePageView) {
  SetMap(2000, 2000);
  ToggleMapPage(g);
  Run({"posmap= 10,20,30,40"});
  EXPECT_EQ(g.d.Abok1.activePage, kPageMapa);
  EXPECT_EQ(Scroll(), QPoint(30, 40));
  EXPECT_EQ(Marker(), QPoint(10, 20));
  EXPECT_EQ(g.d.Abok1.height, 400);
}

TEST_F(MapTest, DraggingMovesTheMapWithThePointer) {
  SetMap(2000, 2000);
  Line("posmap= 0,0,300,150");
  ToggleMapPage(g);
  // The pointer goes 50 pixels left on the screen, 10 at a time; the map,
  // and the press point with it, moves under it.
  const int boxX = 0;
  const int screenX = boxX - 300 + 600;
  MapMousePress(g, 600, 300);
  EXPECT_TRUE(g.shell.dragging);
  for (int i = 1; i <= 5; ++i) MapMouseMove(g, screenX - 10 * i - (boxX - g.d.Sbc1.hScroll), 300);
  MapMouseRelease(g);
  EXPECT_FALSE(g.shell.dragging);
  EXPECT_EQ(Scroll(), QPoint(350, 150));
  EXPECT_EQ(screenX - 50 - (boxX - g.d.Sbc1.hScroll), 600);
  // The marker moves with the map.
  EXPECT_EQ(Marker(), QPoint(-50, 0));

  // Not past the map's edges; moves without a press do nothing.
  MapMousePress(g, 600, 300);
  MapMouseMove(g, 1600, -3000);
  EXPECT_EQ(Scroll(), QPoint(0, 1608));
  MapMouseRelease(g);
  MapMouseMove(g, 0, 0);
  EXPECT_EQ(Scroll(), QPoint(0, 1608));
}

TEST_F(MapTest, TheMarkerGoesBackToThePlayersPlace) {
  Script("posic4", {"trace= posic4"});
  struct Case {
    const char* mode;
    const char* posic;
    int page;
    Lines trace;
  };
  const Case cases[] = {
      {"1", "posic4", kPage1, {"posic4"}},
      {"1", "", kPage1, {}},
      {"3", "posic4", kPage3, {"posic4"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.mode) + " " + c.posic);
    gTrace.clear();
    g.s.mode = ModeSetting::Read(c.mode);
    g.s.posic = c.posic;
    g.d.Abok1.activePage = kPageMapa;
    g.Act([this] { MarkerClick(g); });
    EXPECT_EQ(g.d.Abok1.activePage, c.page);
    EXPECT_EQ(gTrace, c.trace);
    if (!c.trace.empty()) {
      EXPECT_EQ(g.s.scriptName, "posic4");
    }
  }
}

TEST_F(MapTest, ShowMapOnCentresOnTheMarkersPointAndLeavesClicksAlone) {
  SetMap(2000, 2000);
  g.d.Input.visible = true;
  for (const char* line : {"showmap", "showmap= ", "showmap= sim"}) {
    Line(line);
    EXPECT_EQ(g.d.Abok1.activePage, kPage1) << line;
  }
  struct Case {
    const char* posmap;
    QPoint scroll;
    QPoint marker;
  };
  const Case cases[] = {
      // The point 500, 250 in the middle: (670 - 29) / 2, (400 - 46) / 2.
      {"posmap= 200,100,300,150", {180, 73}, {320, 177}},
      {"posmap= 10,20,0,0", {0, 0}, {10, 20}},
      {"posmap= 990,990,1000,1000", {1338, 1608}, {652, 382}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.posmap);
    g.d.Abok1.activePage = kPage1;
    RunLines({c.posmap, "showmap= on"});
    EXPECT_EQ(g.d.Abok1.activePage, kPageMapa);
    EXPECT_FALSE(g.d.Input.visible);
    EXPECT_EQ(QSize(g.d.Abok1.width, g.d.Abok1.height), QSize(670, 400));
    EXPECT_EQ(Scroll(), c.scroll);
    EXPECT_EQ(Marker(), c.marker);
    EXPECT_EQ(QPoint(g.hot.offsetX, g.hot.offsetY), QPoint(0, 0));
    // The centred view is the page's view from now on.
    RestoreMapView(g);
    EXPECT_EQ(Scroll(), c.scroll);
  }
}

TEST_F(MapTest, ShowMapOffLaysOutThePageOfTheMode) {
  Lines& defs = g.s.defs;
  defs[def::ScreenWidth] = "601";
  defs[def::ScreenHeight] = "302";
  defs[def::MsgShown] = "*";
  defs[def::InputShown] = "";
  defs[def::InputTop] = "350";
  defs[def::InputHeight] = "25";
  defs[def::Mode3Width] = "640";
  defs[def::Mode3Height] = "390";
  struct Case {
    const char* mode;
    int page;
    bool input, msg;
    int width, height;
  };
  const Case cases[] = {
      {"0", kPage0, false, false, 777, 302},           {"1", kPage1, false, true, 777, 302},
      {"2", kPage2, false, false, 601, 350 + 25 - 10}, {"3", kPage3, true, false, 640, 390},
      {"7", kPageMapa, true, false, 777, 888},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    g.s.mode = ModeSetting::Read(c.mode);
    g.d.Abok1.activePage = kPageMapa;
    g.d.Input.visible = true;
    g.d.Msg.visible = false;
    g.d.Abok1.width = 777;
    g.d.Abok1.height = 888;
    Line("showmap= off");
    EXPECT_EQ(g.d.Abok1.activePage, c.page);
    EXPECT_EQ(g.d.Input.visible, c.input);
    EXPECT_EQ(g.d.Msg.visible, c.msg);
    EXPECT_EQ(QSize(g.d.Abok1.width, g.d.Abok1.height), QSize(c.width, c.height));
  }
}

}  // namespace
}  // namespace kv
