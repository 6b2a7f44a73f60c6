// Screen modes: switching the mode, laying out the screens before every run,
// showing the off-screen buffers after it, and clearing every screen.
#include "world/screen_modes.h"

#include "engine/errors.h"
#include "screens/colours.h"
#include "screens/limits.h"
#include "world/definitions_layout.h"
#include "world/game.h"
#include "world/links.h"
#include "world/webpage.h"

namespace kv {

namespace {

QRgb Background(Game& g) { return ColourFromText(g.s.text.background); }
QRgb TextColour(Game& g) { return ColourFromText(g.s.text.textColour); }

// The styles of the text settings that are on are added to a font; the ones
// that are off leave it as it was.
void AddTextStyles(Game& g, FontSpec& f) {
  if (g.s.text.bold) f.bold = true;
  if (g.s.text.italic) f.italic = true;
  if (g.s.text.underline) f.underline = true;
}

void FocusIfShown(Game& g, const Control& c) {
  if (g.d.Shown(c)) g.d.focus = c.name;
}

// Mode "3": the canvas gets the size of the screen area and is painted anew.
void SetUpCanvas(Game& g) {
  Display& d = g.d;
  d.Sbox2.colour = d.Abok1.colour;
  d.Sbox2.width = d.Abok1.width;
  d.Sbox2.height = d.Abok1.height;
  PlaceCanvasFrame(d, d.Abok1.width, d.Abok1.height, kCanvasMarginOfSwitch);
  Canvas& c = d.TelMod3.pic;
  c.SetSize(d.TelMod3.width, d.TelMod3.height);
  c.brush = Background(g);
  c.font.name = g.s.text.fontName;
  c.font.size = g.s.text.fontSize;
  c.font.colour = TextColour(g);
  c.font.bold = d.BufTela.font.bold;
  c.font.italic = d.BufTela.font.italic;
  c.font.underline = d.BufTela.font.underline;
  c.MakeOpaqueFormat();
  c.FillAll();
  if (g.s.text.bold) {
    c.font.bold = true;
    c.font.italic = c.font.underline = false;
  }
  if (g.s.text.italic) c.font.italic = true;
  if (g.s.text.underline) c.font.underline = true;
  g.s.memo3.clear();
  g.s.text.x = g.s.text.y = 0;
  d.focus = d.Sbox2.name;
}

}  // namespace

void SwitchScreenMode(Game& g, const std::string& mode) {
  Display& d = g.d;
  GameSession& s = g.s;
  const DefsReader r{s, ""};
  d.Input.text.clear();
  ClearHotspots(g);
  s.mode = mode;
  d.Abok2.visible = s.DefOn(def::PanelVisible);

  if (mode == "0") {
    d.Abok1.activePage = kPage0;
    d.Input.visible = s.DefOn(def::InputShown);
    d.Abok1.height = r.Num(def::ScreenHeight);
    d.MsgMd0.text.clear();
    d.MsgMd0.colour = Background(g);
    g.DeliverPendingEvents();
    return;
  }
  if (mode == "1") {
    d.Abok1.activePage = kPage1;
    d.Msg.visible = s.DefOn(def::MsgShown);
    d.Input.visible = s.DefOn(def::InputShown);
    d.Abok1.height = r.Num(def::ScreenHeight);
    d.Msg.text.clear();
    g.DeliverPendingEvents();
  } else if (mode == "2") {
    ShowEmptyPage(g, s.text.background);
    d.Abok1.activePage = kPage2;
    d.Input.visible = false;
    d.Abok1.width = r.Num(def::ScreenWidth);
    // The area reaches down to the bottom edge of the hidden command line.
    d.Abok1.height = r.Num(def::InputTop) + r.Num(def::InputHeight) - d.Abok1.top;
    FitWebView(d, d.Abok1.width, d.Abok1.height);
    g.DeliverPendingEvents();
    BeginPage(g);
    FocusPage(g);
  } else if (mode == "3") {
    d.Input.visible = false;
    d.Abok1.activePage = kPage3;
    d.Abok1.width = r.Num(def::Mode3Width);
    d.Abok1.height = r.Num(def::Mode3Height);
    SetUpCanvas(g);
    g.DeliverPendingEvents();
  }
  g.DeliverPendingEvents();
  FocusIfShown(g, d.Input);
}

void PrepareScreens(Game& g) {
  Display& d = g.d;
  GameSession& s = g.s;
  const DefsReader r{s, ""};
  // The run took the font size from the definitions as written.
  s.text.fontSize = ClampFontPoints(s.text.fontSize);
  // The page shown decides, not the screen mode: while the map or another
  // page is shown, only the panel and the command line are laid out.
  const int page = d.Abok1.activePage;

  if (page == kPage0) {
    LayFullTextPage(g, r, LayoutFor::Run);
  } else if (page == kPage1) {
    LayMessageBox(g, r, LayoutFor::Run);
    LayPictureScreen(g, r, LayoutFor::Run);
  } else if (page == kPage2) {
    d.Input.visible = false;
    d.Abok1.width = r.Num(def::Mode2Width);
    d.Abok1.height = r.Num(def::Mode2Height);
  } else if (page == kPage3) {
    d.Input.visible = false;
    d.Abok1.width = r.Num(def::Mode3Width);
    d.Abok1.height = r.Num(def::Mode3Height);
    // Only the frame: the picture keeps its size and content until the next
    // switch to mode "3".
    PlaceCanvasFrame(d, r.Num(def::Mode3Width), r.Num(def::Mode3Height), kCanvasMarginOfRun);
    Canvas& c = d.TelMod3.pic;
    c.font.name = s.text.fontName;
    c.font.size = s.text.fontSize;
    c.font.colour = TextColour(g);
    c.brush = Background(g);
    AddTextStyles(g, c.font);
    // A canvas that has no picture yet (play started in mode "3" without a
    // switch) gets one of its frame's size in the background colour, so
    // that the first run's drawing is not lost.
    if (c.Empty()) {
      c.SetSize(d.TelMod3.width, d.TelMod3.height);
      c.FillAll();
    }
    s.text.x = s.text.y = 0;
    s.memo3.clear();
  }

  LayCommandPanel(g, r, LayoutFor::Run);
  LayCommandLine(g, r, LayoutFor::Run, page == kPage0);
  if (s.mode == "2") BeginPage(g);
}

void ShowPictureScreen(Game& g) { g.d.Tela.pic.Draw(0, 0, g.d.BufTela); }

void ShowCommandPanel(Game& g) { g.d.TelCmd.pic.Draw(0, 0, g.d.BufFunc); }

void ShowCanvas(Game& g) {
  Display& d = g.d;
  if (d.Tela3.width != d.TelMod3.width) d.Tela3.width = d.TelMod3.width;
  if (d.Tela3.height != d.TelMod3.height) d.Tela3.height = d.TelMod3.height;
  d.Tela3.pic.image = d.TelMod3.pic.image;
}

void ClearAllScreens(Game& g) {
  Display& d = g.d;
  d.MsgMd0.text.clear();
  d.Input.text.clear();
  d.Msg.text.clear();
  d.Tela.pic.brush = Background(g);
  d.Tela.pic.FillRect(QRect(0, 0, d.Tela.width, d.Tela.height));
  d.TelMod3.pic.brush = Background(g);
  d.TelMod3.pic.FillRect(QRect(0, 0, d.TelMod3.width, d.TelMod3.height));
  d.Tela3.pic.image = d.TelMod3.pic.image;
  d.TelCmd.pic.brush = Background(g);
  d.TelCmd.pic.FillRect(QRect(0, 0, d.TelCmd.width, d.TelCmd.height));
  g.DeliverPendingEvents();
}

void ShowModePage(Game& g) {
  int page = PageOfMode(g.s.mode);
  if (page >= 0) g.d.Abok1.activePage = page;
}

namespace {

void Modo(Call& c) { SwitchScreenMode(G(c), c.A(1)); }
void RetMode(Call& c) { ShowModePage(G(c)); }
void ClearTotal(Call& c) { ClearAllScreens(G(c)); }

const Command kScreenModeCommands[] = {
    {"modo=",
     Modo,
     {Arg::Keyword("mode", "0|1|2|3")},
     "Switches the screen mode: 0 full-text page, 1 picture screen and message box, 2 web "
     "page, 3 scrolling canvas."},
    {"setmode=", Modo, {Arg::Keyword("mode", "0|1|2|3")}, "The same as modo=."},
    {"retmode",
     RetMode,
     {},
     "Shows the page of the screen mode again (after the map or the download page)."},
    {"retmodo", RetMode, {}, "The same as retmode."},
    {"cleartotal", ClearTotal, {}, "Clears every screen."},
};

}  // namespace

void RegisterScreenModeCommands(Dispatch& d) { d.Register(kScreenModeCommands); }

}  // namespace kv
