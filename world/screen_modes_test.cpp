// Screen modes, screen preparation and the layout commands on the model, with
// the built-in definitions.
#include "world/screen_modes.h"

#include "screens/colours.h"
#include "world/game_fixture.h"
#include "world/links.h"
#include "world/webpage.h"
#include "world/window_frame.h"

namespace kv {
namespace {

// The picture screen and its buffer as the game load gives them.
class Layout : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    SizeSurfaces(kWhite);
  }
};

// The background colour of the built-in definitions. It is the same colour the web page writes as
// bgcolor=219439.
constexpr QRgb kGreen = 0xFF219439;

// Compares controls by the frame rectangle they report.
QRect Geometry(const Control& c) { return c.Frame(); }

// Each case checks the mode, the page, the area size, the command line's visibility and the focus
// after one switch. Web and canvas modes hide the command line and have a taller 670 x 400 area.
TEST_F(Layout, EachModeShowsItsPageWithItsGeometry) {
  struct Case {
    const char* line;
    ScreenMode mode;
    int page;
    QSize area;
    bool input;
    const char* focus;
  };
  const Case cases[] = {
      {"setmode= 0", ScreenMode::FullText, kPage0, {670, 365}, true, "Input"},
      {"setmode= 1", ScreenMode::Picture, kPage1, {670, 365}, true, "Input"},
      {"setmode= 2", ScreenMode::WebPage, kPage2, {670, 400}, false, "WebB"},
      {"setmode= 3", ScreenMode::Canvas, kPage3, {670, 400}, false, "Sbox2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // Clearing the focus means the expected name must come from this case's run, not from the one
    // before.
    g.d.focus.clear();
    Run({c.line});
    EXPECT_TRUE(g.reportedErrors.empty());
    EXPECT_EQ(g.s.mode, c.mode);
    EXPECT_EQ(g.d.Abok1.activePage, c.page);
    EXPECT_EQ(QSize(g.d.Abok1.width, g.d.Abok1.height), c.area);
    EXPECT_EQ(g.d.Input.visible, c.input);
    EXPECT_TRUE(g.d.Abok2.visible);
    EXPECT_EQ(g.d.focus, c.focus);
  }
}

TEST_F(Layout, WebModeWidensTheViewBeyondTheAreaAndShowsAnEmptyPage) {
  Run({"setmode= 2"});
  // The view is 20 wider and 4 taller than the area and sits at -2, -2. A 670 x 400 area gives 690
  // x 404, and "defweb= 600,300" gives 620 x 304.
  EXPECT_EQ(Geometry(g.d.WebB), QRect(-2, -2, 690, 404));
  EXPECT_NE(g.d.webHtml.find("<title>Orbelin: kelvoria</title>"), std::string::npos);
  EXPECT_NE(g.d.webHtml.find("<body  bgcolor=219439 text=#FFFF00"), std::string::npos);

  // "defweb=" sizes the area and shows the colour as written; an empty
  // colour stands for the background colour.
  Run({"defweb= 600,300,000080"});
  EXPECT_EQ(Geometry(g.d.WebB), QRect(-2, -2, 620, 304));
  EXPECT_NE(g.d.webHtml.find("bgcolor=000080 "), std::string::npos);
  Run({"defweb= ,,"});
  EXPECT_NE(g.d.webHtml.find("bgcolor=219439 "), std::string::npos);
}

TEST_F(Layout, CanvasIsSizedBySwitchAndOnlyItsFrameByLaterRuns) {
  Run({"setmode= 3"});
  const Control& c = g.d.TelMod3;
  // The switch makes the picture as big as the frame (652 x 390) and fills it to its last pixel
  // with the background colour.
  EXPECT_EQ(Geometry(c), QRect(5, 5, 652, 390));
  EXPECT_EQ(c.pic.image.size(), QSize(652, 390));
  EXPECT_EQ(c.pic.Pixel(651, 389), kGreen);
  EXPECT_EQ(QSize(g.d.Sbox2.width, g.d.Sbox2.height), QSize(670, 400));
  // The visible canvas follows at the end of the run.
  EXPECT_EQ(g.d.Tela3.width, 652);
  EXPECT_EQ(g.d.Tela3.pic.image, c.pic.image);

  // A red square near the right edge shows that a later run keeps the picture's content and width.
  // It narrows only the frame, from 652 to 649.
  g.d.TelMod3.pic.brush = qRgb(255, 0, 0);
  g.d.TelMod3.pic.FillRect(QRect(640, 0, 12, 12));
  Run({});
  EXPECT_EQ(Geometry(c), QRect(5, 5, 649, 390));
  EXPECT_EQ(c.pic.Width(), 652);
  EXPECT_EQ(c.pic.Pixel(650, 5), qRgb(255, 0, 0));
}

TEST_F(Layout, CanvasWithoutPictureGetsOneOfItsFrameSize) {
  // Play starts in mode "3" without a switch: the first run draws on it.
  g.d.TelMod3.pic.Clear();
  g.s.mode = ScreenMode::Canvas;
  g.d.Abok1.activePage = kPage3;
  Run({});
  EXPECT_EQ(g.d.TelMod3.pic.image.size(), QSize(649, 390));
  EXPECT_EQ(g.d.TelMod3.pic.Pixel(648, 389), kGreen);
  EXPECT_EQ(g.d.Tela3.pic.image.size(), QSize(649, 390));
}

TEST_F(Layout, CanvasHeightFallsBackToTheBoxHeight) {
  Run({"setmode= 3", "altura= 800"});
  EXPECT_EQ(g.d.TelMod3.height, 800);
  EXPECT_EQ(g.d.TelMod3.pic.Height(), 800);
  EXPECT_EQ(g.d.Tela3.height, 800);
  // A height that cannot be read, or an empty one, falls back to the box height of 390 without
  // reporting an error.
  for (const char* line : {"altura= abc", "altura="}) {
    SCOPED_TRACE(line);
    Run({"setmode= 3", line});
    EXPECT_EQ(g.d.TelMod3.height, 390);
    EXPECT_EQ(g.d.TelMod3.pic.Height(), 390);
    EXPECT_TRUE(g.reportedErrors.empty());
  }
}

TEST_F(Layout, ModeWithoutPageKeepsThePageAndResetsPanelAndHotspots) {
  // The panel flag is tried both on ("*") and off ("") to show the switch follows the definition
  // either way.
  for (const char* panelFlag : {"*", ""}) {
    SCOPED_TRACE(panelFlag);
    g.s.defs[def::PanelVisible] = panelFlag;
    Run({"setmode= 0"});
    // Clearing the focus means the "Input" expected below comes from the switch itself.
    g.d.focus.clear();
    // The panel is set to the opposite of the flag, so the check below proves the switch reapplied
    // the definition.
    g.d.Abok2.visible = !IsOn(panelFlag);
    g.hot.Add(Surface::Tel, Hotspot{});
    g.hot.Add(Surface::Fnc, Hotspot{});
    g.hot.Add(Surface::Pan, Hotspot{});
    // Mode "5" reads as NoPage but keeps its text. The page stays at kPage0, entries 0 and 20 are
    // deactivated and entry 40 stays active.
    g.Act([this] { SwitchScreenMode(g, ModeSetting::Read("5")); });
    EXPECT_EQ(g.s.mode, ScreenMode::NoPage);
    EXPECT_EQ(g.s.mode.Text(), "5");
    EXPECT_EQ(g.d.Abok1.activePage, kPage0);
    EXPECT_FALSE(g.hot.entries[0].active);
    EXPECT_FALSE(g.hot.entries[20].active);
    EXPECT_TRUE(g.hot.entries[40].active);
    EXPECT_EQ(g.d.Abok2.visible, IsOn(panelFlag));
    EXPECT_EQ(g.d.focus, "Input");
  }
}

TEST_F(Layout, MessageBoxSettingsLastUntilTheNextRun) {
  // The settings hold within the run. The next run lays the box out again from the definitions,
  // back to 0, 285, 670 x 80 and visible.
  Run({"defmsg= off,300"});
  EXPECT_FALSE(g.d.Msg.visible);
  EXPECT_EQ(g.d.Msg.top, 300);
  EXPECT_EQ(g.d.Msg.left, 0);
  Run({});
  EXPECT_TRUE(g.d.Msg.visible);
  EXPECT_EQ(Geometry(g.d.Msg), QRect(0, 285, 670, 80));
  // The screen area is measured with the message box as it was.
  EXPECT_EQ(g.d.Abok1.height, 370);

  // The style letters stand for bold, italic and underline in that order, and an upper-case letter
  // turns its style on. So "BxU" gives bold and underline, and "bIu" further down gives italic
  // only.
  Run({"defmsg= ,,,,,Courier New,12,FF0000,BxU"});
  const FontSpec& f = g.d.Msg.font;
  EXPECT_EQ(f.name, "Courier New");
  EXPECT_EQ(f.size, 12);
  EXPECT_EQ(f.colour, qRgb(255, 0, 0));
  EXPECT_TRUE(f.bold && !f.italic && f.underline);
  EXPECT_TRUE(g.d.Msg.visible);
}

TEST_F(Layout, PictureScreenFrameKeepsItsSizeAndShowsTheBufferAtTheEnd) {
  g.d.BufTela.brush = qRgb(0, 0, 255);
  g.d.BufTela.FillAll();
  // Only the frame shrinks to 335 x 140. The picture keeps its 670 x 280 size, and the next run
  // keeps the frame and measures the area width (335) from it.
  Run({"deftela= ,0,0,335,140"});
  EXPECT_EQ(Geometry(g.d.Tela), QRect(0, 0, 335, 140));
  EXPECT_EQ(g.d.Tela.pic.image.size(), QSize(670, 280));
  EXPECT_EQ(g.d.Tela.pic.Pixel(600, 250), qRgb(0, 0, 255));
  Run({});
  EXPECT_EQ(Geometry(g.d.Tela), QRect(0, 0, 335, 140));
  EXPECT_EQ(g.d.Abok1.width, 335);
}

TEST_F(Layout, CommandPanelAndLineAreLaidOutEveryRun) {
  // "definput= off,1,2,3,4" yields left 2 and top 1, so the top comes before the left. The
  // following empty run restores every setting from the definitions.
  Run({"deffnc= off,0,0,100,50,,,00FF00", "definput= off,1,2,3,4"});
  EXPECT_FALSE(g.d.Abok2.visible);
  EXPECT_EQ(Geometry(g.d.Abok2), QRect(0, 0, 100, 50));
  EXPECT_EQ(g.d.BufFunc.image.size(), QSize(100, 50));
  EXPECT_EQ(g.d.BufFunc.font.colour, qRgb(0, 255, 0));
  EXPECT_EQ(Geometry(g.d.Input), QRect(2, 1, 3, 4));
  Run({});
  EXPECT_TRUE(g.d.Abok2.visible);
  EXPECT_EQ(Geometry(g.d.Abok2), QRect(709, 45, 180, 300));
  EXPECT_EQ(g.d.TelCmd.pic.image.size(), QSize(180, 300));
  EXPECT_EQ(g.d.BufFunc.Pixel(179, 299), kGreen);
  EXPECT_EQ(Geometry(g.d.Input), QRect(10, 380, 670, 30));
  EXPECT_TRUE(g.d.Input.visible);
  EXPECT_EQ(g.d.Input.colour, 0xFF1D8131);
  EXPECT_EQ(g.d.Input.font.name, "Courier New");
}

TEST_F(Layout, FullTextPageTakesItsFontAndStyleFromTheDefinitions) {
  // The page style "Bi" makes both the full-text page and the command line bold but not italic.
  g.s.defs[def::PageStyle] = "Bi";
  Run({"setmode= 0"});
  Run({});
  const Control& page = g.d.MsgMd0;
  EXPECT_EQ(Geometry(page), QRect(5, 5, 660, 355));
  EXPECT_EQ(page.colour, kGreen);
  EXPECT_EQ(page.font.name, "Arial");
  EXPECT_EQ(page.font.colour, qRgb(255, 255, 0));
  EXPECT_TRUE(page.font.bold);
  // The command line takes the page's style letters on the full-text page.
  EXPECT_TRUE(g.d.Input.font.bold);
  EXPECT_FALSE(g.d.Input.font.italic);
}

TEST_F(Layout, BarAboveTheFullTextPageMovesThePageEveryTime) {
  Run({"setmode= 0"});
  // One "on" moves the page from top 5 to 20 and cuts its height from 355 to 335. A second "on" in
  // the same run cuts it to 315, and "off" gives back 5 and 355.
  Run({"barratop on"});
  EXPECT_EQ(g.d.MsgMd0.top, 20);
  EXPECT_EQ(g.d.MsgMd0.height, 335);
  EXPECT_EQ(g.d.BarraTop.width, 660);
  EXPECT_EQ(g.d.BarraTop.colour, 0xFF1D8131);
  Run({"barratop on", "barratop off"});
  EXPECT_EQ(g.d.MsgMd0.top, 5);
  EXPECT_EQ(g.d.MsgMd0.height, 355);
  Run({"barratop on", "barratop on"});
  EXPECT_EQ(g.d.MsgMd0.height, 315);
}

TEST_F(Layout, FailuresEndTheRunAfterTheStepsAlreadyDone) {
  struct Case {
    const char* line;
    const char* next;  // a line that must not run
  };
  // Each line fails on one argument. The line after it would set the buffer's font name to "x", so
  // an unchanged "Arial" proves the run stopped.
  const Case cases[] = {
      {"telacorfnd= 12345G", "telafntnome= x"},  {"telacortxt=", "telafntnome= x"},
      {"telafntalt= big", "telafntnome= x"},     {"defmsg= ,10,abc", "telafntnome= x"},
      {"deftela= ,,,,,,,XYZ", "telafntnome= x"}, {"defweb= wide", "telafntnome= x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    g.reportedErrors.clear();
    // The font name is reset so each case checks only its own following line.
    g.d.BufTela.font.name = "Arial";
    Run({c.line, c.next});
    EXPECT_EQ(g.reportedErrors.size(), 1u);
    EXPECT_EQ(g.d.BufTela.font.name, "Arial");
  }
  // What came before the failing argument stays done.
  EXPECT_EQ(g.d.Msg.top, 285);  // the next run has laid it out again
  Run({"defmsg= off,10,abc"});
  // The top given before the unreadable argument stays set.
  EXPECT_EQ(g.d.Msg.top, 10);
  EXPECT_TRUE(g.d.Msg.visible);  // its visibility step comes last
  // A colour line of the definitions that cannot be read stops the run too.
  g.reportedErrors.clear();
  // An empty input colour in the definitions cannot be read, so the next run's layout ends it with
  // one error.
  g.s.defs[def::InputColour] = "";
  Run({"telafntnome= x"});
  EXPECT_EQ(g.reportedErrors.size(), 1u);
  EXPECT_EQ(g.d.BufTela.font.name, "Arial");
}

TEST_F(Layout, PictureScreenBufferSettings) {
  // The short colour "FF" reads as red (255, 0, 0). An empty font name is kept as empty.
  Run({"telacorfnd= 0000FF", "telacortxt= FF", "telafntnome= Courier New", "telafntalt= 20"});
  const Canvas& b = g.d.BufTela;
  EXPECT_EQ(b.brush, qRgb(0, 0, 255));
  EXPECT_EQ(b.font.colour, qRgb(255, 0, 0));
  EXPECT_EQ(b.font.name, "Courier New");
  EXPECT_EQ(b.font.size, 20);
  Run({"telafntnome="});
  EXPECT_EQ(g.d.BufTela.font.name, "");
}

TEST_F(Layout, ClearingEveryScreenLeavesTheBuffersForTheEndOfTheRun) {
  g.d.BufTela.brush = qRgb(0, 0, 255);
  g.d.BufTela.FillAll();
  g.d.Tela.pic.brush = qRgb(255, 0, 0);
  g.d.Tela.pic.FillAll();
  // "cleartotal" clears the message text, but at the end of the run the picture screen shows the
  // blue buffer again.
  Run({"setmode= 1", "'Olá'", "cleartotal"});
  EXPECT_EQ(g.d.Msg.text, "");
  EXPECT_EQ(g.d.Tela.pic.Pixel(10, 10), qRgb(0, 0, 255));

  // Mid-run, the surfaces show the background colour.
  g.d.Tela.pic.FillAll();
  g.Act([this] { ClearAllScreens(g); });
  EXPECT_EQ(g.d.Tela.pic.Pixel(10, 10), kGreen);
}

TEST_F(Layout, FocusAndStacking) {
  Run({"setmode= 1"});
  const int before = g.d.Abok2.z;
  // Giving the panel the focus raises its z above the screen area, and "vsr" raises the area back
  // above it.
  Run({"setfoco= fnc"});
  EXPECT_GT(g.d.Abok2.z, g.d.Abok1.z);
  EXPECT_GT(g.d.Abok2.z, before);
  Run({"setfoco= vsr"});
  EXPECT_GT(g.d.Abok1.z, g.d.Abok2.z);

  // The command line takes the focus only while it is shown.
  Run({"setmode= 2"});
  g.d.focus = "WebB";
  // The handler is called directly within one action, so the focus is read right after it. The
  // hidden command line cannot take the focus in web mode.
  g.Act([this] {
    Call c{g, g.s, "setfoco=", {"inp"}};
    g.dispatch.Find("setfoco=")(c);
  });
  EXPECT_EQ(g.d.focus, "WebB");
  Run({"setmode= 0"});
  g.Act([this] {
    Call c{g, g.s, "setfoco=", {"msg"}};
    g.dispatch.Find("setfoco=")(c);
  });
  EXPECT_EQ(g.d.focus, "MsgMd0");
}

TEST_F(Layout, ModePageComesBackAfterAnotherPage) {
  Run({"setmode= 3"});
  // The active page is moved to the map and to the download page by hand. Both spellings bring
  // back the canvas mode's page.
  g.d.Abok1.activePage = kPageMapa;
  Run({"retmode"});
  EXPECT_EQ(g.d.Abok1.activePage, kPage3);
  g.d.Abok1.activePage = kPageDown;
  Run({"retmodo"});
  EXPECT_EQ(g.d.Abok1.activePage, kPage3);
}

// A red background picture whose top rows are magenta (cut from the shape).
void WriteBackground(Game& g, const std::string& name, QSize size, QRgb colour) {
  QImage img(size, QImage::Format_RGB32);
  img.fill(colour);
  // The top 10 rows are magenta, which the window shape cuts away.
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < size.width(); ++x) img.setPixel(x, y, kMagenta);
  ASSERT_TRUE(img.save(QString::fromStdString(g.s.GamePath(name)), "BMP"));
}

TEST_F(Layout, NewBackgroundPictureGivesTheWindowItsSizeAndShape) {
  WriteBackground(g, "fundo.bmp", QSize(800, 400), qRgb(255, 0, 0));
  Run({"loadpainel= fundo.bmp"});
  EXPECT_TRUE(g.reportedErrors.empty());
  EXPECT_EQ(QSize(g.d.Abok0.width, g.d.Abok0.height), QSize(800, 400));
  EXPECT_EQ(QSize(g.d.Imp.width, g.d.Imp.height), QSize(800, 400));
  EXPECT_EQ(g.d.Imp.pic.Pixel(5, 50), qRgb(255, 0, 0));
  EXPECT_EQ(g.d.Imp.pic.image.format(), QImage::Format_RGB32);
  ASSERT_TRUE(g.d.windowShaped);
  ASSERT_FALSE(g.d.windowRegion.empty());
  // The shape's first rectangle is the first row below the magenta band: 0, 10, 800 x 1.
  EXPECT_EQ(g.d.windowRegion.front(), QRect(0, 10, 800, 1));
}

TEST_F(Layout, BackgroundPictureArgumentsAreSeparatedFromTheShapeSwitch) {
  WriteBackground(g, "fundo.bmp", QSize(900, 420), qRgb(0, 0, 255));
  // The shape switch is no number and does not stop the command.
  Run({"defpainel= fundo.bmp,on,,,Times New Roman,14,00FF00,bIu"});
  EXPECT_TRUE(g.reportedErrors.empty());
  const FontSpec& f = g.d.Tela.pic.font;
  EXPECT_EQ(f.name, "Times New Roman");
  EXPECT_EQ(f.size, 14);
  EXPECT_EQ(f.colour, qRgb(0, 255, 0));
  EXPECT_TRUE(!f.bold && f.italic && !f.underline);
  EXPECT_EQ(g.d.Abok1.top, 10);
  EXPECT_EQ(g.d.Imp.pic.Pixel(5, 50), qRgb(0, 0, 255));
  EXPECT_TRUE(g.d.windowShaped);

  // Numbers place the screen area and size the window area and the
  // picture screen; without "on" the window keeps its shape as it is.
  g.d.windowShaped = false;
  WriteBackground(g, "outro.bmp", QSize(900, 420), qRgb(255, 0, 0));
  // "outro.bmp,20,600,300" yields a screen area at top 20 and left 600, and a window area and
  // picture screen of 600 x 300.
  Run({"defpainel= outro.bmp,20,600,300"});
  EXPECT_EQ(g.d.Abok1.top, 20);
  EXPECT_EQ(g.d.Abok1.left, 600);
  EXPECT_EQ(QSize(g.d.Abok0.width, g.d.Abok0.height), QSize(600, 300));
  EXPECT_EQ(QSize(g.d.Tela.width, g.d.Tela.height), QSize(600, 300));
  EXPECT_EQ(g.d.Imp.pic.Pixel(5, 50), qRgb(255, 0, 0));
  EXPECT_FALSE(g.d.windowShaped);

  // The picture named by the definitions counts as shown already.
  g.s.defs[def::PanelShown] = "fundo.bmp";
  Run({"defpainel= fundo.bmp,on"});
  EXPECT_EQ(g.d.Imp.pic.Pixel(5, 50), qRgb(255, 0, 0));
  EXPECT_FALSE(g.d.windowShaped);
}

}  // namespace
}  // namespace kv
