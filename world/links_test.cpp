// Hotspots, exits and the command panel: the link commands, the slot ranges,
// hit testing, presses and releases, and the wheel of the canvas.
#include <gtest/gtest.h>

#include <QDir>
#include <fstream>

#include "engine/defaults.h"
#include "engine/errors.h"
#include "engine/linefile.h"
#include "world/game.h"
#include "world/game_fixture.h"
#include "world/links.h"
#include "world/pointer.h"

namespace kv {
namespace {

// Everything the tests watch happen, in order: script lines that trace,
// sounds played, documents opened and map toggles.
// Sounds and opened documents join the script traces, in order.
class TracingServices : public RecordingServices {
 public:
  // Keeps only the part after the last '/', so traces do not depend on the game folder. With no
  // '/', npos + 1 wraps to 0 and the whole path is kept. Reports the sound as played.
  bool PlaySound(const std::string& path, SoundMode) override {
    gTrace.push_back("sound " + path.substr(path.find_last_of('/') + 1));
    return true;
  }
  // Only the target is recorded; the second argument plays no part in any expectation.
  void OpenDocument(const std::string& target, const std::string&) override {
    gTrace.push_back("open " + target);
  }
};

// Opaque colours in Qt's ARGB order. The tests read kBlue, the fill that SetUp gives every
// surface, as "nothing was drawn here".
constexpr QRgb kRed = 0xFFFF0000, kBlue = 0xFF0000FF, kGreen = 0xFF00FF00;

class HotspotsTest : public GameTest {
 protected:
  // One TracingServices object serves as view, desktop and audio, so sounds, opened documents and
  // script traces all land in one ordered gTrace.
  void SetUp() override {
    GameTest::SetUp();
    g.s.gameName = "teste";
    UseTraceCommand();
    Services sv;
    sv.view = &view;
    sv.desktop = &view;
    sv.audio = &view;
    g.Use(sv);
    SizeSurfaces(kBlue);
  }

  // A picture file of the game folder: one colour, with a magenta corner
  // pixel that must never be drawn.
  void Picture(const std::string& name, int w, int h, QRgb colour) {
    // Saved as BMP under the game folder, where the link commands look up picture names. Pixel
    // (0,0) is the magenta that drawing must leave out.
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(colour);
    img.setPixel(0, 0, kMagenta);
    ASSERT_TRUE(img.save(QString::fromStdString(g.s.GamePath(name)), "BMP"));
  }
  // Move, press and release run in one Act, so hit testing sees the pointer at (x, y) before the
  // press.
  void Click(Surface s, int x, int y) {
    // By value: a click made during a run waits in the queue.
    g.Act([this, s, x, y] {
      MouseMove(g, s, x, y);
      MousePress(g, s, x, y);
      MouseRelease(g, s, x, y);
    });
  }
  // Indexes the table directly: Tel starts at 0, Fnc at 20, Pan at 40 and Md3 at 60, as the
  // counters after ClearHotspots show.
  const Hotspot& Slot(int i) { return g.hot.entries[i]; }

  TracingServices view;
  const Lines& errors = view.errors;
};

// --- Slots and counters -----------------------------------------------------

TEST_F(HotspotsTest, RangesWrapToTheirFirstSlot) {
  // Each case makes `count` links in one mode, then checks the slot the last one took and the slot
  // Next offers after it.
  struct Case {
    const char* mode;
    int count;
    int lastSlot;
    int nextSlot;
  };
  // In mode "1" the Tel range holds 20 slots, 0 to 19. The 21st link wraps to slot 0 and Next
  // gives 1, while exactly 20 links end at 19 and Next wraps to 0. In mode "3" the 41st link is
  // back at slot 60.
  const Case cases[] = {{"1", 21, 0, 1}, {"3", 41, 60, 61}, {"1", 20, 19, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("mode ") + c.mode + " count " + std::to_string(c.count));
    // Clear restarts the counters, so each case begins at its range's first slot.
    g.hot.Clear();
    g.s.mode = ModeSetting::Read(c.mode);
    for (int i = 1; i <= c.count; ++i) Line("linktel= ,t" + std::to_string(i) + ",1,2,3,4");
    EXPECT_EQ(Slot(c.lastSlot).target, "t" + std::to_string(c.count));
    EXPECT_TRUE(Slot(c.lastSlot).active);
    // "linktel=" fills the Tel range in Picture mode and the Md3 range in the canvas mode.
    Surface range = g.s.mode == ScreenMode::Picture ? Surface::Tel : Surface::Md3;
    EXPECT_EQ(g.hot.Next(range), c.nextSlot);
  }
}

TEST_F(HotspotsTest, ClearingKeepsTheWindowBackgroundAndTheCurrentHotspot) {
  // Panel links are made only while Abok2 is visible, so without this "linkpainel=" would leave
  // slot 40 empty.
  g.d.Abok2.visible = true;
  g.s.mode = ScreenMode::Picture;
  RunLines({"linktel= ,a,0,0,5,5", "linkfunc= ,b,0,0,5,5", "linkpainel= ,c,0,0,5,5",
            "linkpainel= ,d,0,0,5,5"});
  // Points at a kept Pan slot, so the test can check that clearing does not reset the pointer's
  // hotspot.
  g.hot.current = 41;
  ClearHotspots(g);
  EXPECT_FALSE(Slot(0).active);
  EXPECT_FALSE(Slot(20).active);
  EXPECT_TRUE(Slot(40).active);
  EXPECT_TRUE(Slot(41).active);
  // Every counter returns to its range's first slot, including Pan's, whose slots stay active.
  EXPECT_EQ(g.hot.counter, (std::array<int, 4>{0, 20, 40, 60}));
  EXPECT_EQ(g.hot.current, 41);
  // Made again at every run, background hotspots land in the same slots.
  Line("linkpainel= ,c2,0,0,5,5");
  // The Pan counter was reset to 40, so the next panel link overwrites slot 40 instead of taking
  // 42.
  EXPECT_EQ(Slot(40).target, "c2");
}

TEST_F(HotspotsTest, LinksOffSwitchesRangesAndKeepsCounters) {
  struct Case {
    const char* arg;
    std::array<bool, 4> onAfter;
  };  // slots 0, 20, 40, 60
  // An empty argument turns off Tel and Fnc. "tel", "fnc", "pan" and "md3" turn off one range
  // each. "Pan" matches none of them, so the argument is case-sensitive and an unknown one changes
  // nothing.
  const Case cases[] = {
      {"", {false, false, true, true}},   {"tel", {false, true, true, true}},
      {"fnc", {true, false, true, true}}, {"pan", {true, true, false, true}},
      {"md3", {true, true, true, false}}, {"Pan", {true, true, true, true}},
  };
  g.d.Abok2.visible = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("linksoff= ") + c.arg);
    // A fresh table per case, so slots switched off by the previous case do not carry over.
    g.hot = HotspotTable();
    g.s.mode = ScreenMode::Picture;
    RunLines({"linktel= ,a,0,0,5,5", "linkfunc= ,b,0,0,5,5", "linkpainel= ,c,0,0,5,5"});
    // In the canvas mode the fourth link lands at slot 60, so all four ranges hold one active slot
    // before linksoff runs.
    g.s.mode = ScreenMode::Canvas;
    Line("linktel= ,d,0,0,5,5");
    auto counters = g.hot.counter;
    Line(std::string("linksoff= ") + c.arg);
    EXPECT_EQ(Slot(0).active, c.onAfter[0]);
    EXPECT_EQ(Slot(20).active, c.onAfter[1]);
    EXPECT_EQ(Slot(40).active, c.onAfter[2]);
    EXPECT_EQ(Slot(60).active, c.onAfter[3]);
    EXPECT_EQ(g.hot.counter, counters);
  }
  // The next background hotspot takes the slot its counter points to.
  Line("linksoff= pan");
  // After the loop the Pan counter points at 41, because one panel link was made since the reset.
  // Slot 40 stays switched off and "e" takes 41.
  Line("linkpainel= ,e,0,0,5,5");
  EXPECT_FALSE(Slot(40).active);
  EXPECT_TRUE(Slot(41).active);
  EXPECT_EQ(Slot(41).target, "e");
}

// --- The link commands --------------------------------------------------------

TEST_F(HotspotsTest, PictureLinkTakesThePictureSizeAndSkipsMagenta) {
  Picture("porta.bmp", 40, 60, kRed);
  g.s.mode = ScreenMode::Picture;
  // No size is given, so the hotspot takes the 40x60 picture size. It covers x 100..139 and y
  // 50..109, which is why (139,109) is red and (140,110) is still blue.
  Line("linktel= porta.bmp,sala,100,50");
  const Hotspot& h = Slot(0);
  EXPECT_TRUE(h.active);
  EXPECT_EQ((std::array<int, 5>{h.left, h.top, h.width, h.height, h.cursor}),
            (std::array<int, 5>{100, 50, 40, 60, 1}));
  EXPECT_EQ(h.target, "sala");
  EXPECT_EQ(g.d.BufTela.Pixel(139, 109), kRed);
  EXPECT_EQ(g.d.BufTela.Pixel(100, 50), kBlue);  // the magenta corner
  EXPECT_EQ(g.d.BufTela.Pixel(140, 110), kBlue);

  // A size given stretches the picture into it.
  Line("linktel= porta.bmp,sala,0,0,80,120");
  // Stretched to 80x120 at (0,0), the last covered pixel is (79,119). The magenta corner at (0,0)
  // is again left out.
  EXPECT_EQ((std::array<int, 2>{Slot(1).width, Slot(1).height}), (std::array<int, 2>{80, 120}));
  EXPECT_EQ(g.d.BufTela.Pixel(79, 119), kRed);
}

TEST_F(HotspotsTest, TextLinkMeasuresItsTextAndResolvesTheExitAlias) {
  g.s.mode = ScreenMode::Picture;
  // "@sair" is resolved through the exit set by "sair=" when the link is made, so the slot stores
  // "rua". The empty target of "Olá" gives cursor 0.
  RunLines({"sair= rua", "linktel= Sair,@sair,10,10", "linktel= Olá,,5,5"});
  Canvas probe;
  probe.font.name = g.s.text.fontName;
  probe.font.size = g.s.text.fontSize;
  const Hotspot& sair = Slot(0);
  EXPECT_EQ(sair.target, "rua");
  EXPECT_EQ(sair.cursor, 1);
  // The hotspot size comes from measuring the text in the game's font, the same font given to the
  // probe canvas.
  EXPECT_EQ(sair.width, probe.TextWidth("Sair"));
  EXPECT_EQ(sair.height, probe.TextHeight("Sair"));
  EXPECT_GT(sair.width, 10);
  // The text is drawn in the text colour (yellow: red and green, no blue),
  // without a background.
  bool yellow = false;
  for (int x = 10; x < 10 + sair.width; ++x)
    for (int y = 10; y < 10 + sair.height; ++y) {
      QRgb p = g.d.BufTela.Pixel(x, y);
      yellow |= qRed(p) > 200 && qGreen(p) > 200 && qBlue(p) < 60;
    }
  EXPECT_TRUE(yellow);
  // A pixel inside the rectangle that the glyphs do not reach is still blue, so no background was
  // filled behind the text.
  EXPECT_EQ(g.d.BufTela.Pixel(10, 10 + sair.height - 1), kBlue);

  EXPECT_EQ(Slot(1).cursor, 0);
  EXPECT_EQ(Slot(1).target, "");
  // The text is stored in Windows-1252, the encoding the engine keeps texts in.
  EXPECT_EQ(Slot(1).picture, Utf8ToCp1252("Olá"));
}

TEST_F(HotspotsTest, ModeDecidesWhereLinkTelGoes) {
  // In FullText mode "linktel=" does nothing: no slot, no counter step and no web line.
  g.s.mode = ScreenMode::FullText;
  Line("linktel= Porta,sala,1,1");
  EXPECT_FALSE(Slot(0).active);
  EXPECT_EQ(g.hot.Next(Surface::Tel), 0);
  EXPECT_TRUE(g.web.lines.empty());

  // Mode "3": a canvas hotspot, underlined in the visited-link colour.
  g.s.mode = ScreenMode::Canvas;
  Line("linktel= Porta,sala,20,30");
  const Hotspot& h = Slot(60);
  EXPECT_TRUE(h.active);
  EXPECT_GT(h.width, 0);
  const int s = g.s.text.fontSize;
  // The underline row is top + s + s/2 - 1. With a size of 16 that is 30 + 16 + 8 - 1 = 53.
  EXPECT_EQ(g.d.TelMod3.pic.Pixel(20, 30 + s + s / 2 - 1), 0xFFFF8000);
  EXPECT_FALSE(Slot(0).active);
}

TEST_F(HotspotsTest, WebPageLines) {
  Picture("porta.bmp", 40, 60, kRed);
  Picture("largo.bmp", 900, 10, kRed);
  g.s.mode = ScreenMode::WebPage;
  // Pictures wider than this width are scaled down to it, as the last case with largo.bmp (900
  // wide) shows.
  g.d.Abok1.width = 670;
  struct Case {
    const char* line;
    std::string web;
  };
  const std::string url = g.s.gameFolderUrl;
  // '~' becomes &nbsp;, and a target wraps the content in an anchor. A given width replaces the
  // picture's width but keeps its height (20 and 60). "left" becomes an align attribute and
  // "center" wraps the content in a div. An over-wide picture gets width=670 and no height.
  const Case cases[] = {
      {"linktel= Porta~aberta,sala",
       "<font face=Arial color=#FFFF00 style=\"Font-Size:16\">"
       "<a href=Scp=sala>Porta&nbsp;aberta</font></a>"},
      {"linktel= Só texto", Utf8ToCp1252("<font face=Arial color=#FFFF00 style=\"Font-Size:16\">"
                                         "Só texto</font>")},
      {"linktel= porta.bmp,sala",
       "<a href=Scp=sala><img src=" + url + "porta.bmp width=40 height=60 border=0 ></a>"},
      {"linktel= porta.bmp,,20,,left", "<img src=" + url +
                                           "porta.bmp width=20 height=60 border=0 "
                                           "align=left>"},
      {"linktel= porta.bmp,sala,,,center", "<div align=center><a href=Scp=sala><img src=" + url +
                                               "porta.bmp width=40 height=60 border=0 ></div></a>"},
      {"linktel= largo.bmp", "<img src=" + url + "largo.bmp width=670 border=0 >"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    g.web.lines.clear();
    Line(c.line);
    ASSERT_EQ(g.web.lines.size(), 1u);
    EXPECT_EQ(g.web.lines[0], c.web);
  }
  // Bold and underline add <b><u> inside the font tag, around the anchor.
  g.s.text.bold = g.s.text.underline = true;
  g.web.lines.clear();
  Line("linktel= X,y");
  EXPECT_EQ(g.web.lines.at(0),
            "<font face=Arial color=#FFFF00 style=\"Font-Size:16\"><b><u>"
            "<a href=Scp=y>X</u></b></font></a>");
  // The web page mode writes only page lines and uses no hotspot slot.
  EXPECT_FALSE(Slot(0).active);
  EXPECT_FALSE(Slot(60).active);
}

TEST_F(HotspotsTest, BadNumbersEndTheRunButModeThreeForgivesTheRectangle) {
  g.s.mode = ScreenMode::Picture;
  // The texts are stored before the numbers are read. A bad number then throws, the slot stays off
  // and the counter does not move.
  EXPECT_THROW(Line("linktel= Porta,sala,dez,10"), EngineError);
  EXPECT_EQ(Slot(0).target, "sala");  // the texts are in, the slot is off
  EXPECT_FALSE(Slot(0).active);
  EXPECT_EQ(g.hot.Next(Surface::Tel), 0);
  // The seventh field is the cursor, and a non-number there throws as well.
  EXPECT_THROW(Line("linktel= Porta,sala,1,1,1,1,seta"), EngineError);

  g.s.mode = ScreenMode::Canvas;
  // In the canvas mode an unreadable rectangle reads as zeros and the slot is still made.
  Line("linktel= ,sala,dez,x,y,z");
  EXPECT_TRUE(Slot(60).active);
  EXPECT_EQ((std::array<int, 4>{Slot(60).left, Slot(60).top, Slot(60).width, Slot(60).height}),
            (std::array<int, 4>{0, 0, 0, 0}));
  // The forgiveness covers only the rectangle: a bad cursor still throws in the canvas mode.
  EXPECT_THROW(Line("linktel= ,sala,1,1,1,1,seta"), EngineError);
}

TEST_F(HotspotsTest, PanelLinksNeedTheShownPanel) {
  g.s.mode = ScreenMode::Picture;
  g.d.Abok2.visible = false;
  // With Abok2 hidden nothing is made and the Fnc counter stays at 20.
  Line("linkfunc= seta.bmp,norte1");
  EXPECT_FALSE(Slot(20).active);
  EXPECT_EQ(g.hot.Next(Surface::Fnc), 20);

  g.d.Abok2.visible = true;
  Line("linkfunc= Norte,norte1,5,6");
  EXPECT_TRUE(Slot(20).active);
  EXPECT_EQ(Slot(20).target, "norte1");
  // "linkfunc=" works in every mode, also where "linktel=" does nothing.
  g.s.mode = ScreenMode::FullText;
  // "lnkfnc=" is taken as the same command, and the link takes the next Fnc slot, 21.
  Line("lnkfnc= Sul,sul1,5,40");
  EXPECT_TRUE(Slot(21).active);
}

TEST_F(HotspotsTest, IfDirMakesAPanelLinkOnlyForASetExit) {
  g.d.Abok2.visible = true;
  // No exit "norte" is set yet, so no slot is made. "oeste2" names no direction and is skipped the
  // same way.
  Line("ifdir= norte,Norte,0,0,30,20,2,,passo.wav");
  EXPECT_FALSE(Slot(20).active);
  Line("ifdir= oeste2,Oeste,0,0");
  EXPECT_FALSE(Slot(20).active);

  // Once the exit is set, the slot's target is the exit's value, not its name. The remaining
  // fields fill the picture, cursor and sound.
  RunLines({"norte= corredor", "ifdir= norte,Norte,0,0,30,20,2,,passo.wav"});
  const Hotspot& h = Slot(20);
  EXPECT_TRUE(h.active);
  EXPECT_EQ(h.target, "corredor");
  EXPECT_EQ(h.picture, "Norte");
  EXPECT_EQ(h.cursor, 2);
  EXPECT_EQ(h.sound, "passo.wav");
}

TEST_F(HotspotsTest, ExitsAreKeptAsWrittenAndResolvedWhenUsed) {
  // "leste= " with nothing after it empties the exit. "@norte" is stored unresolved.
  RunLines({"norte= corredor", "sul= @norte", "leste= x", "leste= "});
  EXPECT_EQ(g.s.exits[kNorte], "corredor");
  EXPECT_EQ(g.s.exits[kSul], "@norte");
  EXPECT_EQ(g.s.exits[kLeste], "");
  g.s.posic = "praca";
  struct Case {
    const char* name;
    const char* resolved;
  };
  // "@" plus a set exit gives that exit's value. An unset exit stays as written. "@pos" gives
  // posic, and "@obj" is unchanged here. "xvlt" maps to "start", and a plain name is returned as
  // is.
  const Case cases[] = {{"@norte", "corredor"}, {"@leste", "@leste"}, {"@pos", "praca"},
                        {"@obj", "@obj"},       {"xvlt", "start"},    {"norte", "norte"}};
  for (const Case& c : cases) EXPECT_EQ(g.ResolveScriptAlias(c.name), c.resolved) << c.name;
}

// --- Pointer moves ------------------------------------------------------------

TEST_F(HotspotsTest, PointerMovesFindTheHighestSlotUnderThePoint) {
  // Rectangle a spans 10..30 and b spans 25..45. Slot c covers everything but is switched off, so
  // it must never be hit.
  AddHotspot(g, Surface::Tel, "", "a", 10, 10, 20, 20, 2, "", "");
  AddHotspot(g, Surface::Tel, "", "b", 25, 25, 20, 20, 11, "", "");
  int off = AddHotspot(g, Surface::Tel, "", "c", 0, 0, 100, 100, 6, "", "");
  g.hot.entries[off].active = false;
  struct Case {
    int x, y, current, cursor;
  };
  // Right and bottom edges count as inside: b reaches x 45 and misses 46. With no hit, current is
  // -1 and the cursor is 0.
  const Case cases[] = {
      {15, 15, 0, 2},  {27, 27, 1, 11}, {30, 30, 1, 11},
      {10, 10, 0, 2},                                   // shared part: higher slot
      {45, 45, 1, 11}, {46, 45, -1, 0}, {5, 5, -1, 0},  // edges included
  };
  for (const Case& c : cases) {
    MouseMove(g, Surface::Tel, c.x, c.y);
    EXPECT_EQ(g.hot.current, c.current) << c.x << "," << c.y;
    EXPECT_EQ(g.d.Tela.cursor, c.cursor) << c.x << "," << c.y;
  }
  // Hit offsets move every rectangle.
  g.hot.offsetX = 10;
  // With an offset of 10, x 3 counts as 13, which lies inside a's 10..30.
  MouseMove(g, Surface::Tel, 3, 15);
  EXPECT_EQ(g.hot.current, 0);
  // Each surface tests only its own range.
  MouseMove(g, Surface::Fnc, 15, 15);
  // The Fnc range holds no slot, so the point at (15,15) that hit a on Tel hits nothing.
  EXPECT_EQ(g.hot.current, -1);
}

TEST_F(HotspotsTest, SurfacesHaveTheirOwnDefaultPointers) {
  // With nothing under the pointer, Pan shows cursor 4 and Md3 and Tel show 0.
  MouseMove(g, Surface::Pan, 1, 1);
  EXPECT_EQ(g.d.Imp.cursor, 4);
  MouseMove(g, Surface::Md3, 1, 1);
  EXPECT_EQ(g.d.Tela3.cursor, 0);
  MouseMove(g, Surface::Tel, 1, 1);
  EXPECT_EQ(g.d.Tela.cursor, 0);
  // A click-anywhere script makes the whole Tel surface a link, so its empty areas show cursor 1.
  g.s.clickAnywhereScript = "olhar";
  MouseMove(g, Surface::Tel, 1, 1);
  EXPECT_EQ(g.d.Tela.cursor, 1);
}

// --- Presses and releases -----------------------------------------------------

TEST_F(HotspotsTest, ClickAnywhereScriptRunsBeforeTheHotspotReacts) {
  Picture("aperto.bmp", 10, 10, kGreen);
  Script("olhar", {"trace= olhar"});
  Script("porta", {"trace= porta"});
  g.s.clickAnywhereScript = "olhar";
  AddHotspot(g, Surface::Tel, "", "porta", 0, 0, 10, 10, 1, "aperto.bmp", "clique.wav");
  // Tela.pic gets a size so the pressed picture has room to be drawn at (5,5).
  g.d.Tela.pic.SetSize(100, 100);
  g.Act([&] {
    MouseMove(g, Surface::Tel, 5, 5);
    MousePress(g, Surface::Tel, 5, 5);
  });
  // The press runs "olhar" first, then plays the sound and draws the pressed picture. The
  // hotspot's own script waits for the release.
  EXPECT_EQ(gTrace, (Lines{"olhar", "sound clique.wav"}));
  EXPECT_EQ(g.d.Tela.pic.Pixel(5, 5), kGreen);
  g.Act([&] { MouseRelease(g, Surface::Tel, 5, 5); });
  EXPECT_EQ(gTrace.back(), "porta");
}

TEST_F(HotspotsTest, SoundsOfPresses) {
  struct Case {
    Surface surface;
    Surface range;
    const char* pressed;
    bool sound;
  };
  // On Tel a sound plays only when a pressed picture is given. The other surfaces play it on every
  // press.
  const Case cases[] = {
      {Surface::Tel, Surface::Tel, "", false}, {Surface::Tel, Surface::Tel, "p.bmp", true},
      {Surface::Fnc, Surface::Fnc, "", true},  {Surface::Pan, Surface::Pan, "", true},
      {Surface::Md3, Surface::Md3, "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.surface));
    g.hot = HotspotTable();
    gTrace.clear();
    AddHotspot(g, c.range, "", "", 0, 0, 10, 10, 1, c.pressed, "bip.wav");
    Click(c.surface, 5, 5);
    EXPECT_EQ(gTrace, c.sound ? Lines{"sound bip.wav"} : Lines{});
  }
}

TEST_F(HotspotsTest, TargetsOfReleases) {
  Script("sala", {"trace= sala"});
  Script("picFmap", {"trace= script picFmap"});
  struct Case {
    Surface surface;
    Surface range;
    const char* target;
    Lines trace;
    bool map;
  };
  const Case cases[] = {
      {Surface::Fnc, Surface::Fnc, "sala", {"sala"}, false},
      {Surface::Pan, Surface::Pan, "http://exemplo.org/x", {"open http://exemplo.org/x"}, false},
      // Names a web address without being one: opens nothing, runs nothing.
      {Surface::Tel, Surface::Tel, "ver:http://a", {}, false},
      {Surface::Md3, Surface::Md3, "https://exemplo.org", {"open https://exemplo.org"}, false},
      // The map's own target shows the map page and runs no script, except
      // on the canvas, where it is a script name like any other.
      {Surface::Tel, Surface::Tel, "picFmap", {}, true},
      {Surface::Md3, Surface::Md3, "picFmap", {"script picFmap"}, false},
      {Surface::Md3, Surface::Md3, "", {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    g.hot = HotspotTable();
    // Each case starts from page 1, so a switch to the map page shows only for the case that makes
    // it.
    g.d.Abok1.activePage = kPage1;
    gTrace.clear();
    AddHotspot(g, c.range, "", c.target, 0, 0, 10, 10, 1, "", "");
    Click(c.surface, 5, 5);
    EXPECT_EQ(gTrace, c.trace);
    EXPECT_EQ(g.d.Abok1.activePage == kPageMapa, c.map);
  }
}

TEST_F(HotspotsTest, ReleaseRedrawsWhatThePressedPictureCovered) {
  Picture("normal.bmp", 10, 10, kRed);
  Picture("aperto.bmp", 10, 10, kGreen);
  // A blue TelCmd stands for what lay under the hotspots before the press.
  g.d.TelCmd.pic.SetSize(50, 50);
  g.d.TelCmd.pic.brush = kBlue;
  g.d.TelCmd.pic.FillAll();
  // The first hotspot's picture is a file, so the release draws it again. The second's is a text,
  // so the release restores the saved background instead.
  AddHotspot(g, Surface::Fnc, "normal.bmp", "", 0, 0, 10, 10, 1, "aperto.bmp", "");
  AddHotspot(g, Surface::Fnc, "Texto", "", 20, 20, 10, 10, 1, "aperto.bmp", "");
  g.Act([&] { MousePress(g, Surface::Fnc, 5, 5); });
  EXPECT_EQ(g.d.TelCmd.pic.Pixel(5, 5), kGreen);
  g.Act([&] { MouseRelease(g, Surface::Fnc, 5, 5); });
  EXPECT_EQ(g.d.TelCmd.pic.Pixel(5, 5), kRed);
  // A text is no picture file: what lay under the pressed picture returns.
  g.Act([&] { MousePress(g, Surface::Fnc, 25, 25); });
  EXPECT_EQ(g.d.TelCmd.pic.Pixel(25, 25), kGreen);
  g.Act([&] { MouseRelease(g, Surface::Fnc, 25, 25); });
  EXPECT_EQ(g.d.TelCmd.pic.Pixel(25, 25), kBlue);
}

TEST_F(HotspotsTest, PressActsOnTheHotspotUnderThePressNotAStaleOne) {
  Script("velho", {"trace= velho"});
  AddHotspot(g, Surface::Tel, "", "velho", 0, 0, 10, 10, 1, "", "");
  // The move sets current to slot 0 under (5,5). ClearHotspots keeps current, so slot 0 is now a
  // hotspot at (50,50).
  MouseMove(g, Surface::Tel, 5, 5);
  // A run remakes the table; the pointer has not moved since.
  ClearHotspots(g);
  AddHotspot(g, Surface::Tel, "", "velho", 50, 50, 10, 10, 1, "", "");
  g.Act([&] {
    MousePress(g, Surface::Tel, 5, 5);
    MouseRelease(g, Surface::Tel, 5, 5);
  });
  // The press tests the rectangles again instead of trusting current, so the hotspot now at
  // (50,50) does not run.
  EXPECT_TRUE(gTrace.empty());
}

TEST_F(HotspotsTest, ClickDuringARunIsQueued) {
  Script("um", {"trace= um inicio", "trace= um fim"});
  Script("dois", {"trace= dois"});
  // A background hotspot: the run does not clear it.
  AddHotspot(g, Surface::Pan, "", "dois", 0, 0, 10, 10, 1, "", "");
  // The click arrives while the run delivers pending window events.
  view.onEvents = [&] {
    gTrace.push_back(g.InRun() ? "click in run" : "click");
    Click(Surface::Pan, 5, 5);
  };
  // The click is made while the run delivers window events after its last line, still inside the
  // run. It is queued and handled only once "um" ends, so "dois" comes last.
  g.RunScript("um");
  EXPECT_EQ(gTrace, (Lines{"um inicio", "um fim", "click in run", "dois"}));
  EXPECT_TRUE(errors.empty());
}

// --- The wheel of the canvas ----------------------------------------------------

TEST_F(HotspotsTest, WheelScrollsTheCanvasOnlyOverIt) {
  // The wheel acts only while these pages show the canvas.
  g.d.Abok0.activePage = kPageDefault;
  g.d.Abok1.activePage = kPage3;
  // The canvas is 1000 high, so it can scroll below the box's top.
  g.d.Tela3.pic.SetSize(650, 1000);
  g.d.Tela3.height = 1000;
  const QPoint box = g.d.WindowPos(g.d.Sbox2);
  const int right = box.x() + g.d.Sbox2.width, bottom = box.y() + g.d.Sbox2.height;
  struct Case {
    int x, y, delta;
    bool handled;
    int scroll;
  };
  // The cases run in order on one scroll value. A delta of -120 scrolls 120 down. 360 up from 240
  // would reach -120 and stops at 0. -5000 stops at 1005 minus the box height.
  const Case cases[] = {
      {box.x() + 5, box.y() + 5, -120, true, 120},                       // towards the player: down
      {right, bottom, -120, true, 240},                                  // edges included
      {right, bottom + 1, -120, false, 240},                             // below the box
      {box.x() + 5, box.y() + 5, 360, true, 0},                          // not above the top
      {box.x() + 5, box.y() + 5, -5000, true, 1005 - g.d.Sbox2.height},  // nor below the end
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MouseWheel(g, c.x, c.y, c.delta), c.handled) << c.x << "," << c.y;
    EXPECT_EQ(g.d.Sbox2.vScroll, c.scroll) << c.x << "," << c.y;
  }
  g.d.Abok1.activePage = kPage1;  // the canvas is not shown
  // Off the canvas page the wheel is not taken, even over the box.
  EXPECT_FALSE(MouseWheel(g, box.x() + 5, box.y() + 5, -120));
}

}  // namespace
}  // namespace kv
