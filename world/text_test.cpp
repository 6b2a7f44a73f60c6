// Text output: message areas per screen mode, the typewriter, text settings,
// text boxes with wrapping, breaks and links, the canvas growth, "display="
// and the web page head.
#include <gtest/gtest.h>

#include "engine/defaults.h"
#include "engine/errors.h"
#include "world/game.h"
#include "world/game_fixture.h"
#include "world/screen_modes.h"
#include "world/text.h"
#include "world/webpage.h"

namespace kv {
namespace {

// Opaque ARGB form of the "219439" background that the empty colour commands restore. The first
// Ink overload counts every pixel that differs from it.
const QRgb kBack = 0xFF219439;  // the built-in background colour

// Each test starts from an empty text state, message memo and hotspot table, with pauses off. Case
// loops call SetUp again so an earlier drawing never reaches a later pixel count.
struct TextTest : GameTest {
  void SetUp() override {
    GameTest::SetUp();
    g.s.text = TextState{};
    g.s.memo3.clear();
    g.hot = HotspotTable{};
    // With this off, typewriting logs no pause entries; TypewriteShowsEachCharacterBeforeItsPause
    // switches it on to see them.
    g.typingPauses = false;
    // The surfaces as the layout leaves them with the built-in definitions.
    SizeSurfaces(kBack);
  }

  // The text form of "display=" with its arguments, written in UTF-8.
  void DisplayLine(const std::vector<std::string>& args) {
    // Arguments are placed by index and converted from UTF-8 to the single-byte encoding that the
    // engine compares and draws.
    Call c{g, g.s, "display=", {}};
    for (size_t i = 0; i < args.size(); ++i) c.args[i] = Utf8ToCp1252(args[i]);
    DisplayText(c);
  }

  // Width of a text in the script font at a size, as the boxes measure it.
  int Width(const std::string& utf8, int size = 16) {
    // Only the script's current font name and the given size are set on a fresh canvas, so widths
    // follow fntface= and fonte= changes.
    Canvas c;
    c.font.name = g.s.text.fontName;
    c.font.size = size;
    return c.TextWidth(Utf8ToCp1252(utf8));
  }

  // QRect's right() and bottom() are inclusive, so QRect(40, 50, w, 21) scans exactly w × 21
  // pixels.
  static int Ink(const Canvas& c, const QRect& r, QRgb back = kBack) {
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
      for (int x = r.left(); x <= r.right(); ++x)
        if (c.Pixel(x, y) != back) ++n;
    return n;
  }
  // Counts pixels equal to a colour. The unused bool only tells this overload apart from the first
  // one, whose third parameter is also a QRgb.
  static int Ink(const Canvas& c, const QRect& r, QRgb colour, bool exact) {
    (void)exact;
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
      for (int x = r.left(); x <= r.right(); ++x)
        if (c.Pixel(x, y) == colour) ++n;
    return n;
  }
};

// --- Message areas -------------------------------------------------------------

TEST_F(TextTest, EachModeWritesItsOwnMessageArea) {
  // msg is given in UTF-8 and converted before comparing; page0 is compared raw, so it is written
  // in the engine's bytes.
  struct Case {
    const char* mode;
    std::vector<const char*> lines;
    const char* msg;
    const char* page0;
    std::vector<std::string> web;
    std::vector<std::string> memo3;
  };
  // In these cases "^" becomes a comma and "~" a space ("&nbsp;" on the web page). The break
  // character becomes CRLF on the mode-0 page, "<br>" in web lines, and stays as is in mode 3's
  // memo. In mode 1 "msg=" replaces the panel, while in mode 0 it appends ("abc" then "def" gives
  // "abcdef"). In mode 3 only "cleartxt" empties the memo, and msg+ or lf add nothing to it.
  const Case cases[] = {
      {"0",
       {"'Ol\xC3\xA1\xC2\xA7mundo'", "msg+ mais, texto"},
       "",
       "Ol\xE1\r\nmundomais, texto",
       {},
       {}},
      {"1", {"'um '", "'dois'", "lf", "msg+ tr^s"}, "um dois\r\ntr,s", "", {}, {}},
      {"1", {"'velho'", "msg="}, "", "", {}, {}},
      {"1", {"'velho'", "msg= novo~texto"}, "novo texto", "", {}, {}},
      {"0", {"'abc'", "msg= def", "lf"}, "", "abcdef\r\n", {}, {}},
      {"0", {"'abc'", "clearmsg", "'x'"}, "", "x", {}, {}},
      {"2",
       {"'a\xC2\xA7"
        "b'",
        "msg= c~d", "lf", "msg+ e"},
       "",
       "",
       {"a<br>b", "c&nbsp;d", "<br>", "e"},
       {}},
      {"3",
       {"'um\xC2\xA7"
        "dois'",
        "msg+ nada", "lf", "clearmsg", "'tres'"},
       "",
       "",
       {},
       {"um\xA7"
        "dois",
        "tres"}},
      {"3", {"'um'", "cleartxt", "'dois'"}, "", "", {}, {"dois"}},
      // A mode that has no page writes nowhere.
      {"7", {"'um'", "msg+ dois", "msg= tres", "lf", "clearmsg"}, "", "", {}, {}},
  };
  // Every checked output is cleared per case, since the fixture's SetUp is not re-run inside this
  // loop.
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string("mode ") + k.mode + " first line " + k.lines[0]);
    g.s.mode = ModeSetting::Read(k.mode);
    g.d.Msg.text.clear();
    g.d.MsgMd0.text.clear();
    g.web.lines.clear();
    g.s.memo3.clear();
    for (const char* l : k.lines) Line(l);
    EXPECT_EQ(g.d.Msg.text, Utf8ToCp1252(k.msg));
    EXPECT_EQ(g.d.MsgMd0.text, k.page0);
    EXPECT_EQ(g.web.lines, k.web);
    EXPECT_EQ(g.s.memo3, k.memo3);
  }
}

TEST_F(TextTest, MsgSetInModeThreeDrawsOnCellsWithoutMovingThePosition) {
  g.s.mode = ScreenMode::Canvas;
  Line("postxt= 40,50");
  Line("msg= Texto");
  // In mode 3, msg= draws in the text colour at the postxt position: yellow, the built-in FFFF00.
  // Nothing lands left of x 40, and unlike boxtexto= the position stays put.
  const Canvas& c = g.d.TelMod3.pic;
  EXPECT_GT(Ink(c, QRect(40, 50, Width("Texto"), 21), 0xFFFFFF00, true), 0);
  EXPECT_EQ(Ink(c, QRect(0, 0, 40, 390)), 0);
  EXPECT_EQ(g.s.text.x, 40);
  EXPECT_EQ(g.s.text.y, 50);
  // An unreadable background colour ends the run.
  Line("corfnd= zz");
  EXPECT_THROW(Line("msg= x"), EngineError);
}

// Sync records the mode-0 page text at that moment, so the log shows what was on screen before
// each pause or event pass.
struct RecordingView : View {
  std::vector<std::string> log;
  Game* g = nullptr;
  void Sync() override { log.push_back("sync:" + g->d.MsgMd0.text); }
  void ProcessEvents() override { log.push_back("events"); }
  void Pause(int ms) override { log.push_back("pause:" + std::to_string(ms)); }
};

TEST_F(TextTest, TypewriteShowsEachCharacterBeforeItsPause) {
  RecordingView view;
  view.g = &g;
  Services sv;
  sv.view = &view;
  g.Use(sv);
  g.typingPauses = true;
  g.s.typingDelay = 9;
  g.d.MsgMd0.text = ">";
  g.d.focus = "MsgMd0";
  g.d.Input.visible = true;
  Typewrite(g, "ab");
  // Expected order: one sync and one event pass before any character. Each character is appended
  // and synced before a pause of typingDelay milliseconds (9 here).
  const std::vector<std::string> expected = {"sync:>",  "events",   "sync:>a",
                                             "pause:9", "sync:>ab", "pause:9"};
  EXPECT_EQ(view.log, expected);
  // Focus ends on the Input field, which was made visible above.
  EXPECT_EQ(g.d.focus, "Input");

  view.log.clear();
  g.typingPauses = false;
  Typewrite(g, "c");
  // With pauses off the same sync, events and sync pattern appears with no pause entries.
  EXPECT_EQ(view.log, (std::vector<std::string>{"sync:>ab", "events", "sync:>abc"}));
  // Detaches the stack-local view before it goes out of scope.
  g.Use({});
}

// --- Text settings ---------------------------------------------------------------

TEST_F(TextTest, FontColourAndPositionCommands) {
  TextState& ts = g.s.text;
  // fonte= fields are name, size, colour, then three style fields. Any non-empty style field turns
  // that style on, so "x" and "y" set bold and underline and the empty one leaves italic off.
  Line("fonte= Courier New,20,00FF00,x,,y");
  EXPECT_EQ(ts.fontName, "Courier New");
  EXPECT_EQ(ts.fontSize, 20);
  EXPECT_EQ(ts.textColour, "00FF00");
  EXPECT_TRUE(ts.bold);
  EXPECT_FALSE(ts.italic);
  EXPECT_TRUE(ts.underline);
  Line("fonte= ,,,,");  // empty name, size and colour keep theirs; styles go off
  EXPECT_EQ(ts.fontName, "Courier New");
  EXPECT_EQ(ts.fontSize, 20);
  EXPECT_FALSE(ts.bold || ts.italic || ts.underline);
  // A size that is not a number ends the run, unlike fntsize=, which falls back to the definition.
  EXPECT_THROW(Line("fonte= ,abc"), EngineError);

  g.s.defs[def::FontName] = "Verdana";
  g.s.defs[def::FontSize] = "13";
  // An empty fntface= and an unreadable fntsize= take the FontName and FontSize definitions, here
  // "Verdana" and 13.
  Line("fntface=");
  Line("fntsize= grande");
  EXPECT_EQ(ts.fontName, "Verdana");
  EXPECT_EQ(ts.fontSize, 13);
  Line("fntsize= 30");
  EXPECT_EQ(ts.fontSize, 30);

  struct Sty {
    const char* letters;
    bool b, i, u;
  };
  for (const Sty& k : {Sty{"bIU", false, true, true}, Sty{"B", true, false, false},
                       Sty{"BIU", true, true, true}, Sty{"", false, false, false}}) {
    Line(std::string("fntsty= ") + k.letters);
    EXPECT_EQ(ts.bold, k.b) << k.letters;
    EXPECT_EQ(ts.italic, k.i) << k.letters;
    EXPECT_EQ(ts.underline, k.u) << k.letters;
  }

  Line("corlnk= 123456");
  Line("corvzk= 654321");
  Line("corfnd= 000000");
  Line("cortxt= FFFFFF");
  EXPECT_EQ(ts.linkColour, "123456");
  // Empty colour commands restore the built-in colours: link and text FFFF00, visited FF8000,
  // background 219439.
  Line("corlnk=");
  Line("corvzk=");
  Line("corfnd=");
  Line("cortxt=");
  EXPECT_EQ(ts.linkColour, "FFFF00");
  EXPECT_EQ(ts.visitedColour, "FF8000");
  EXPECT_EQ(ts.background, "219439");
  EXPECT_EQ(ts.textColour, "FFFF00");

  // "$" keeps that coordinate, and a missing second value keeps y ("postxt 7"). Unreadable values
  // set both to 0.
  Line("postxt= 30,40");
  Line("postxt= $,100");
  EXPECT_EQ(ts.x, 30);
  EXPECT_EQ(ts.y, 100);
  Line("postxt 7");
  EXPECT_EQ(ts.x, 7);
  EXPECT_EQ(ts.y, 100);
  Line("postxt= 5,$");
  EXPECT_EQ(ts.x, 5);
  EXPECT_EQ(ts.y, 100);
  Line("postxt= a,b");
  EXPECT_EQ(ts.x, 0);
  EXPECT_EQ(ts.y, 0);
}

TEST_F(TextTest, LineFeedMovesAndGrowsOnlyTheCanvas) {
  // Outside the canvas mode lnfeed= does not move the text position.
  g.s.mode = ScreenMode::Picture;
  Line("lnfeed=");
  EXPECT_EQ(g.s.text.y, 0);

  g.s.mode = ScreenMode::Canvas;
  Line("lnfeed=");
  // An empty lnfeed= moves down 10 pixels; a non-numeric argument moves nothing.
  EXPECT_EQ(g.s.text.y, 10);
  Line("lnfeed= abc");
  EXPECT_EQ(g.s.text.y, 10);
  g.d.TelMod3.pic.brush = 0xFF0000FF;  // the canvas's current fill colour
  // From y 10, 400 reaches 410, past the 390-pixel canvas. The canvas grows to 410, rows 390 to
  // 409 across all 650 columns take the brush colour, and older rows keep the background.
  Line("lnfeed= 400");
  EXPECT_EQ(g.d.TelMod3.height, 410);
  EXPECT_EQ(g.d.TelMod3.pic.Height(), 410);
  EXPECT_EQ(g.d.TelMod3.pic.Pixel(5, 389), kBack);
  EXPECT_EQ(g.d.TelMod3.pic.Pixel(5, 390), 0xFF0000FFu);
  EXPECT_EQ(g.d.TelMod3.pic.Pixel(649, 409), 0xFF0000FFu);
}

// --- Text boxes ------------------------------------------------------------------

TEST_F(TextTest, WordsWrapAtTheBoxWidth) {
  const std::string first = "MMMMM ", second = "MMMMM";
  // These asserts pin the font-dependent premise: the first word fits a 100-pixel box alone but
  // the two together do not.
  ASSERT_LE(Width(first), 100);
  ASSERT_GT(Width(first) + Width(second), 100);
  struct Case {
    int width;
    std::string text;
    int lines;
    bool firstLineInk;
  };
  const int both = Width(first) + Width(second);
  const Case cases[] = {
      {100, first + second, 2, true},
      {1000, first + second, 1, true},
      {both, first + second, 1, true},  // a word that just fits stays on its line
      {both - 1, first + second, 2, true},
      // A word wider than its box starts a new line and leaves the first empty.
      {10, second, 2, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.width);
    // Fresh surfaces and text state for each width.
    SetUp();
    DrawTextBox(g, k.text, "", "", "0", 10, 20, k.width, 200, 16, Surface::Md3);
    const Canvas& c = g.d.TelMod3.pic;
    // Lines are 24 pixels for size 16, so two lines leave y at 20 + 48 = 68.
    EXPECT_EQ(g.s.text.y, 20 + 24 * k.lines);
    EXPECT_EQ(Ink(c, QRect(0, 20, 650, 24)) > 0, k.firstLineInk);
    EXPECT_EQ(Ink(c, QRect(0, 44, 650, 24)) > 0, k.lines == 2);
    EXPECT_EQ(Ink(c, QRect(0, 68, 650, 300)), 0);
    EXPECT_EQ(Ink(c, QRect(0, 0, 10, 390)), 0);  // nothing left of the box
  }
}

TEST_F(TextTest, LineHeightIsSizeAndAHalf) {
  // Line height is size × 3 / 2 rounded down: 16 gives 24, 15 gives 22, 9 gives 13. The -1 top
  // continues from the current text position, which starts at 0 here.
  for (auto [size, lh] : {std::pair{16, 24}, {15, 22}, {9, 13}}) {
    g.s.text.y = 0;
    DrawTextBox(g, "x", "", "", "0", 0, -1, 0, 0, size, Surface::Md3);
    EXPECT_EQ(g.s.text.y, lh) << size;
  }
}

TEST_F(TextTest, SectionBreaksLinesOnTheCanvasOnly) {
  g.s.mode = ScreenMode::Canvas;
  Line("boxtexto= Ol\xC3\xA1 \xC2\xA7mundo,10,0,600,100");
  const Canvas& c = g.d.TelMod3.pic;
  // One break makes two 24-pixel lines, so y ends at 48.
  EXPECT_EQ(g.s.text.y, 48);
  // "mundo" starts the second line at the box's left edge.
  EXPECT_GT(Ink(c, QRect(10, 24, Width("m"), 24)), 0);
  EXPECT_EQ(Ink(c, QRect(10 + Width("mundo") + 2, 24, 300, 24)), 0);

  SetUp();
  // Two breaks in a row leave an empty line; the word sits on the third line and y ends at 72.
  Line("boxtexto= \xC2\xA7\xC2\xA7mundo,10,0,600,100");
  EXPECT_EQ(Ink(c, QRect(0, 0, 650, 48)), 0);  // one empty line between
  EXPECT_GT(Ink(c, QRect(0, 48, 650, 24)), 0);
  EXPECT_EQ(g.s.text.y, 72);

  // On the command panel the same text draws the character on one line.
  SetUp();
  g.s.text.y = 0;
  // On "fnc" the break character is drawn as a glyph between the words, and everything stays on
  // one 24-pixel line.
  DisplayLine({"Ol\xC3\xA1 \xC2\xA7mundo", "fnc", "0", "0"});
  EXPECT_EQ(g.s.text.y, 24);
  const int before = Width("Ol\xC3\xA1 ");
  EXPECT_GT(Ink(g.d.BufFunc, QRect(before, 0, Width("\xC2\xA7"), 24)), 0);
  EXPECT_GT(Ink(g.d.BufFunc, QRect(before + Width("\xC2\xA7"), 0, Width("mundo"), 24)), 0);
  EXPECT_EQ(Ink(g.d.BufFunc, QRect(0, 24, 180, 276)), 0);
}

TEST_F(TextTest, LinksAreColouredUnderlinedAndClickable) {
  g.s.text.linkColour = "FF0000";
  g.s.text.visitedColour = "0000FF";
  g.s.text.textColour = "FFFFFF";
  // A link is "@label|target|". It is drawn in the link colour, underlined in the visited colour,
  // and the other words use the text colour.
  DrawTextBox(g, "Veja a @porta velha|porta|.", "", "", "0", 10, 30, 600, 100, 16, Surface::Md3);
  // Canvas (Md3) links use slots 60 to 99; the first takes 60, and Next then points at 61.
  const Hotspot& h = g.hot.entries[60];
  // The label starts after the box's x (10) plus the two preceding words with their spaces.
  const int left = 10 + Width("Veja ") + Width("a ");
  const int width = Width("porta velha");
  EXPECT_TRUE(h.active);
  EXPECT_EQ(h.target, "porta");
  EXPECT_EQ(h.picture, "porta velha");
  EXPECT_EQ(h.cursor, 1);
  EXPECT_EQ(QRect(h.left, h.top, h.width, h.height),
            QRect(left, 30, width, g.d.TelMod3.pic.TextHeight("porta velha")));
  EXPECT_EQ(g.hot.Next(Surface::Md3), 61);

  const Canvas& c = g.d.TelMod3.pic;
  const QRgb red = 0xFFFF0000, blue = 0xFF0000FF, white = 0xFFFFFFFF;
  EXPECT_GT(Ink(c, QRect(left, 30, width, 24), red, true), 0);
  EXPECT_EQ(Ink(c, QRect(left, 30, width, 24), white, true), 0);
  EXPECT_GT(Ink(c, QRect(10, 30, left - 10, 24), white, true), 0);
  // The underline runs under the label, one pixel high, at the line height.
  EXPECT_EQ(Ink(c, QRect(left, 30 + 24, width, 1), blue, true), width);
  EXPECT_EQ(Ink(c, QRect(0, 30 + 25, 650, 100), blue, true), 0);
  // The full stop after the link is drawn in the box colour again.
  EXPECT_GT(Ink(c, QRect(left + width, 30, 20, 24), white, true), 0);

  // Without its closing bar a link ends at its first bar and the text after
  // it is drawn as ordinary words.
  SetUp();
  DrawTextBox(g, "@Sair|sair", "", "", "0", 0, 0, 600, 100, 16, Surface::Md3);
  const QImage open = g.d.TelMod3.pic.image;
  SetUp();
  DrawTextBox(g, "@Sair|x|sair", "", "", "0", 0, 0, 600, 100, 16, Surface::Md3);
  EXPECT_EQ(open, g.d.TelMod3.pic.image);

  struct Case {
    const char* text;
    std::vector<std::string> targets;
  };
  const Case cases[] = {
      {"Fim. @Sair|sair|", {"sair"}},
      {"@a b|um| @c|dois|", {"um", "dois"}},
      {"@Sair|sair", {""}},  // no closing bar: empty target, "sair" is a word
      {"x@y|z| sem link", {}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.text);
    g.hot.Clear();
    DrawTextBox(g, k.text, "", "", "0", 0, 0, 600, 100, 16, Surface::Md3);
    std::vector<std::string> got;
    // Collects active targets from the Md3 slots in slot order.
    for (int i = 60; i < 100; ++i)
      if (g.hot.entries[i].active) got.push_back(g.hot.entries[i].target);
    EXPECT_EQ(got, k.targets);
  }
}

TEST_F(TextTest, LinkSlotsWrapInsideTheirSurfaceRange) {
  // Builds n links with targets t0 to t(n-1), each followed by a space.
  auto links = [](int n) {
    std::string t;
    for (int i = 0; i < n; ++i) t += "@l|t" + std::to_string(i) + "| ";
    return t;
  };
  // Tel owns 20 slots, 0 to 19, so the 21st link wraps to slot 0 and replaces t0, and slot 20
  // stays unused.
  DrawTextBox(g, links(21), "", "", "0", 0, 0, 600, 0, 16, Surface::Tel);
  EXPECT_EQ(g.hot.entries[0].target, "t20");
  EXPECT_EQ(g.hot.entries[1].target, "t1");
  EXPECT_EQ(g.hot.entries[19].target, "t19");
  EXPECT_FALSE(g.hot.entries[20].active);

  // Md3's 40 slots run 60 to 99, so link 41 replaces t0 in slot 60.
  DrawTextBox(g, links(41), "", "", "0", 0, 0, 600, 0, 16, Surface::Md3);
  EXPECT_EQ(g.hot.entries[60].target, "t40");
  EXPECT_EQ(g.hot.entries[61].target, "t1");
  EXPECT_EQ(g.hot.entries[99].target, "t39");

  // Fnc's range starts at 20 (t1 lands in 21) and Pan's at 40.
  DrawTextBox(g, links(2), "", "", "0", 0, 0, 600, 0, 16, Surface::Fnc);
  DrawTextBox(g, links(1), "", "", "0", 0, 0, 600, 0, 16, Surface::Pan);
  EXPECT_EQ(g.hot.entries[21].target, "t1");
  EXPECT_EQ(g.hot.entries[40].target, "t0");
}

TEST_F(TextTest, CanvasGrowsInTheBackgroundColour) {
  // The box itself reaches below the canvas.
  DrawTextBox(g, "a", "", "", "0", 0, 400, 600, 100, 16, Surface::Md3);
  // A box from y 400 with height 100 grows the canvas to 500 rows at the same 650 width. The new
  // rows take the background, not the brush that lnfeed= uses.
  EXPECT_EQ(g.d.TelMod3.height, 500);
  EXPECT_EQ(g.d.TelMod3.pic.Height(), 500);
  EXPECT_EQ(g.d.TelMod3.pic.Width(), 650);
  EXPECT_EQ(g.d.TelMod3.pic.Pixel(649, 499), kBack);

  // Lines that run past the bottom make it taller as they are drawn.
  SetUp();
  std::string many;
  // Each word is followed by the break byte in the engine's encoding, as the mode-3 memo case
  // shows it.
  for (int i = 0; i < 30; ++i) many += "palavra \xA7";
  g.s.text.y = 300;
  DrawTextBox(g, many, "", "", "0", 0, -1, 600, 50, 16, Surface::Md3);
  // Each of the 30 breaks ends a line (720 pixels), and the empty last line after the final break
  // adds 24: 300 + 744.
  EXPECT_EQ(g.s.text.y, 300 + 30 * 24 + 24);  // 30 breaks, then the last line
  EXPECT_GE(g.d.TelMod3.height, 300 + 30 * 24);
  EXPECT_GT(Ink(g.d.TelMod3.pic, QRect(0, 300 + 29 * 24, 200, 24)), 0);
  EXPECT_EQ(g.d.TelMod3.pic.Pixel(640, g.d.TelMod3.height - 1), kBack);

  // The background colour is read when the canvas grows.
  SetUp();
  g.s.text.background = "nada";
  // The box reaches past 390, so the canvas must grow. The unreadable background "nada" then
  // throws.
  EXPECT_THROW(DrawTextBox(g, "a", "", "", "000000", 0, 380, 600, 100, 16, Surface::Md3),
               EngineError);
}

TEST_F(TextTest, BoxCommandDefaults) {
  g.s.mode = ScreenMode::Canvas;
  const Canvas& c = g.d.TelMod3.pic;
  // No text draws "Sem texto." at the text position.
  Line("postxt= 100,200");
  // An empty boxtexto= draws "Sem texto." at the postxt position on one line, so y goes from 200
  // to 224.
  Line("boxtexto=");
  EXPECT_GT(Ink(c, QRect(100, 200, Width("Sem texto."), 24)), 0);
  EXPECT_EQ(Ink(c, QRect(0, 0, 650, 200)), 0);
  EXPECT_EQ(g.s.text.y, 224);

  // "$" with an empty list draws nothing and moves down one line.
  SetUp();
  Line("boxtexto= $");
  EXPECT_EQ(Ink(c, QRect(0, 0, 650, 390)), 0);
  EXPECT_EQ(g.s.text.y, 24);

  // "^" becomes the comma an argument cannot hold.
  SetUp();
  // A comma cannot sit inside an argument, so "^" stands for it; the result matches the direct
  // call pixel for pixel.
  Line("boxtexto= Sim^ claro,0,0,600,50");
  Canvas direct = g.d.TelMod3.pic;
  SetUp();
  DrawTextBox(g, "Sim, claro", "", "", "0", 0, 0, 600, 50, 16, Surface::Md3);
  EXPECT_EQ(direct.image, g.d.TelMod3.pic.image);

  // "$" draws the collected texts; size, colour and style arguments apply.
  SetUp();
  Line("'texto'");
  // "$" draws the texts collected from the quoted line. Size 30 makes a 45-pixel line, and the
  // colour argument paints red.
  Line("boxtexto= $,0,0,600,100,FF0000,Biu,,30");
  EXPECT_EQ(g.s.text.y, 45);
  EXPECT_GT(Ink(c, QRect(0, 0, 600, 45), 0xFFFF0000, true), 0);
  // An unreadable colour or an unreadable later argument ends the run.
  EXPECT_THROW(Line("boxtexto= x,0,0,600,100,GGGGGG"), EngineError);
  EXPECT_THROW(Line("boxtexto= x,0,0,600,100,,,zz"), EngineError);
}

// --- "display=" with a text ----------------------------------------------------------

TEST_F(TextTest, DisplayTextDrawsOnTheNamedSurface) {
  struct Case {
    const char* mode;
    const char* surface;
    const Canvas* drawn;
  };
  // "tel" follows the mode: BufTela in mode 1, the canvas in mode 3, nothing in mode 0. "fnc" and
  // "pan" map to their own buffers, and an unknown surface draws nowhere.
  const Case cases[] = {
      {"1", "tel", &g.d.BufTela}, {"3", "tel", &g.d.TelMod3.pic}, {"0", "tel", nullptr},
      {"2", "fnc", &g.d.BufFunc}, {"0", "pan", &g.d.Imp.pic},     {"1", "xyz", nullptr},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.mode) + " " + k.surface);
    SetUp();
    g.s.mode = ModeSetting::Read(k.mode);
    g.s.text.y = 0;
    // x 5, y 6 and size 20 give a 30-pixel line, so y ends at 36 when something is drawn.
    DisplayLine({"Texto", k.surface, "5", "6", "20"});
    for (const Canvas* c : {&g.d.BufTela, &g.d.TelMod3.pic, &g.d.BufFunc, &g.d.Imp.pic}) {
      int ink = Ink(*c, QRect(0, 0, 180, 60));
      if (c == k.drawn) {
        EXPECT_GT(ink, 0);
        // Nothing is drawn left of x 5 or above y 6.
        EXPECT_EQ(Ink(*c, QRect(0, 0, 5, 60)) + Ink(*c, QRect(0, 0, 180, 6)), 0);
      } else {
        EXPECT_EQ(ink, 0);
      }
    }
    EXPECT_EQ(g.s.text.y, k.drawn ? 6 + 30 : 0);
  }
  SetUp();
  g.s.mode = ScreenMode::Picture;
  DisplayLine({"", "tel"});
  EXPECT_EQ(Ink(g.d.BufTela, QRect(0, 0, 670, 280)), 0);
}

TEST_F(TextTest, DisplayTextInModeTwoAddsAWebLine) {
  g.s.mode = ScreenMode::WebPage;
  // In web mode display= appends one HTML line. The face is Arial, the colour is the argument or
  // the current text colour, and the size is the argument or 16 followed by "px", so "grande" is
  // copied as it stands. Uppercase letters wrap b, em and u; the break becomes "<br>".
  DisplayLine({"Ol\xC3\xA1\xC2\xA7mundo", "tel", "", "", "20", "00FF00", "BIU"});
  DisplayLine({"b", "tel", "", "", "", "", "bIu"});
  DisplayLine({"c", "tel", "", "", "grande", "", "Bx"});
  const std::vector<std::string> expected = {
      "<font face=Arial color=#00FF00 style=\"font-Size:20px; \"><b><em><u>Ol\xE1<br>mundo"
      "</u></em></b></font>",
      "<font face=Arial color=#FFFF00 style=\"font-Size:16px; \"><em>b</em></font>",
      "<font face=Arial color=#FFFF00 style=\"font-Size:grandepx; \"><b>c</b></font>",
  };
  EXPECT_EQ(g.web.lines, expected);
}

// --- Clearing ----------------------------------------------------------------------

TEST_F(TextTest, ClearTelaAndClearFuncFillTheBuffers) {
  // cleartela fills only Tela's 100 × 50 frame of BufTela and gives that buffer the current font
  // name, size and text colour. It also fills the canvas with its brush and copies it to Tela3.
  g.d.Tela.width = 100;
  g.d.Tela.height = 50;
  g.s.text.fontName = "Courier New";
  g.s.text.fontSize = 11;
  g.d.TelMod3.pic.brush = 0xFF00FF00;
  Line("cleartela FF0000");
  EXPECT_EQ(g.d.BufTela.Pixel(99, 49), 0xFFFF0000u);
  EXPECT_EQ(g.d.BufTela.Pixel(100, 49), kBack);  // only over the frame of Tela
  EXPECT_EQ(g.d.BufTela.font.name, "Courier New");
  EXPECT_EQ(g.d.BufTela.font.size, 11);
  EXPECT_EQ(g.d.BufTela.font.colour, 0xFFFFFF00u);
  EXPECT_EQ(g.d.TelMod3.pic.Pixel(600, 380), 0xFF00FF00u);
  EXPECT_EQ(g.d.Tela3.pic.image, g.d.TelMod3.pic.image);

  // With no colour, clearfunc fills the 180 × 300 BufFunc with the background. An unreadable
  // colour throws, as it does for cleartela.
  Line("clearfunc");
  EXPECT_EQ(g.d.BufFunc.Pixel(179, 299), kBack);
  EXPECT_EQ(g.d.BufFunc.font.size, 11);
  EXPECT_THROW(Line("clearfunc 12x"), EngineError);
  EXPECT_THROW(Line("cleartela nada"), EngineError);
}

// --- Web page head -------------------------------------------------------------------

TEST_F(TextTest, BeginPageWritesTheHeadInTheTextSettings) {
  // The head's font-size is the line height: 16 gives 24px here, and 15 gives 22px below.
  BeginPage(g);
  const std::vector<std::string> head = {
      "<!DOCTYPE html>",
      "<head>",
      "<title>Orbelin: kelvoria</title>",
      "<meta http-equiv=\"X-UA-Compatible\" content=\"ie=edge\">",
      "</head>",
      "<body bgcolor=#219439 text=#FFFF00 link=#FFFF00 vlink=#FF8000",
      " alink=#FFFF00 leftmargin=10 topmargin=0 marginwidth=0 marginheight=0 >",
      "<div style=\"margin-right:10px;\">",
      "<font face=Arial color=#FFFF00 style=\"font-size:24px; \">",
  };
  EXPECT_EQ(g.web.lines, head);
  EXPECT_EQ(g.web.closingTags, "");

  g.s.text.italic = g.s.text.underline = true;
  g.s.text.fontSize = 15;
  g.s.mode = ScreenMode::WebPage;
  g.web.lines.push_back("lost");
  // In web mode clearmsg drops every line after the 8-line head ("lost" goes). It appends a font
  // line with the current styles and keeps their closing tags in closingTags.
  Line("clearmsg");
  ASSERT_EQ(g.web.lines.size(), 9u);
  EXPECT_EQ(g.web.lines[8], "<font face=Arial color=#FFFF00 style=\"font-size:22px; \"><em><u>");
  EXPECT_EQ(g.web.closingTags, "</em></u>");
}

}  // namespace
}  // namespace kv
