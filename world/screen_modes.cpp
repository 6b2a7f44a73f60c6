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

// Moves the focus by control name, but only while the display reports that control as shown. The
// canvas case hides the command line before this runs, so the focus stays where the canvas layout
// put it ("Sbox2" in the tests).
void FocusIfShown(Game& g, const Control& c) {
  if (g.d.Shown(c)) g.d.focus = c.name;
}

}  // namespace

// The command line's text and the hotspots are cleared and the new mode is stored before any
// layout, so each layout step reads the new mode. The test with mode "5" shows that the entries
// the clearing leaves active are kept.
void SwitchScreenMode(Game& g, const ModeSetting& mode) {
  Display& d = g.d;
  GameSession& s = g.s;
  const DefsReader r{s, ""};
  d.Input.text.clear();
  ClearHotspots(g);
  s.mode = mode;
  // The panel's visibility is read again from the definitions on every switch, which undoes any
  // hiding done by a script since the last switch.
  d.Abok2.visible = s.DefOn(def::PanelVisible);

  switch (s.mode) {
    case ScreenMode::FullText:
      ShowModePage(g);
      LayModeScreenArea(g, r);
      d.MsgMd0.text.clear();
      // The full-text page takes the background colour of the current text state. This case
      // returns here, so the delivery and focus steps after the switch do not run for it.
      d.MsgMd0.colour = BackgroundColour(s.text);
      g.DeliverPendingEvents();
      return;
    case ScreenMode::Picture:
      ShowModePage(g);
      LayModeScreenArea(g, r);
      d.Msg.text.clear();
      g.DeliverPendingEvents();
      break;
    case ScreenMode::WebPage:
      // The empty page uses the text background colour. It is shown before the layout and before
      // BeginPage, so the view has a page while the mode's area is laid out.
      ShowEmptyPage(g, s.text.background);
      ShowModePage(g);
      LayModeScreenArea(g, r);
      LayWebPage(g, r, LayoutFor::ModeSwitch);
      g.DeliverPendingEvents();
      BeginPage(g);
      FocusPage(g);
      break;
    case ScreenMode::Canvas:
      // Hiding the command line first keeps FocusIfShown below from taking the focus away from the
      // canvas.
      d.Input.visible = false;
      ShowModePage(g);
      LayModeScreenArea(g, r);
      LayCanvas(g, r, LayoutFor::ModeSwitch);
      g.DeliverPendingEvents();
      break;
    // A setting with no page, such as "5", changes only the stored mode, the hotspots and the
    // panel. The active page stays as it was.
    case ScreenMode::NoPage:
      break;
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
    LayWebPage(g, r, LayoutFor::Run);
  } else if (page == kPage3) {
    LayCanvas(g, r, LayoutFor::Run);
  }
  LayCommandPanel(g, r, LayoutFor::Run);
  // The flag tells the command line whether the full-text page is shown. The tests show that it
  // then takes the page's style letters.
  LayCommandLine(g, r, LayoutFor::Run, page == kPage0);
  // Web mode starts its page on every run, whichever page is currently shown.
  if (s.mode == ScreenMode::WebPage) BeginPage(g);
}

// The whole buffer is drawn at the origin, whatever the frame size. With a 335 x 140 frame, the
// picture stays 670 x 280 and shows the buffer's pixel at 600, 250.
void ShowPictureScreen(Game& g) { g.d.Tela.pic.Draw(0, 0, g.d.BufTela); }

void ShowCommandPanel(Game& g) { g.d.TelCmd.pic.Draw(0, 0, g.d.BufFunc); }

// The visible canvas takes the working canvas's size and image at the end of a run, so drawing
// during the run appears all at once.
void ShowCanvas(Game& g) {
  Display& d = g.d;
  if (d.Tela3.width != d.TelMod3.width) d.Tela3.width = d.TelMod3.width;
  if (d.Tela3.height != d.TelMod3.height) d.Tela3.height = d.TelMod3.height;
  d.Tela3.pic.image = d.TelMod3.pic.image;
}

// Text is cleared and each surface is filled with the background colour. At the end of a run the
// buffers are drawn over the picture screen again, so that surface shows the buffer and not the
// cleared colour.
void ClearAllScreens(Game& g) {
  Display& d = g.d;
  d.MsgMd0.text.clear();
  d.Input.text.clear();
  d.Msg.text.clear();
  const QRgb background = BackgroundColour(g.s.text);
  d.Tela.pic.brush = background;
  d.Tela.pic.FillRect(QRect(0, 0, d.Tela.width, d.Tela.height));
  d.TelMod3.pic.brush = background;
  d.TelMod3.pic.FillRect(QRect(0, 0, d.TelMod3.width, d.TelMod3.height));
  // The visible canvas takes the cleared image right away instead of waiting for the end of the
  // run.
  d.Tela3.pic.image = d.TelMod3.pic.image;
  d.TelCmd.pic.brush = background;
  d.TelCmd.pic.FillRect(QRect(0, 0, d.TelCmd.width, d.TelCmd.height));
  g.DeliverPendingEvents();
}

void ShowModePage(Game& g) {
  // A negative page means the mode has no page, and then the active page is left alone.
  int page = PageOfMode(g.s.mode);
  if (page >= 0) g.d.Abok1.activePage = page;
}

namespace {

// The first argument is read as a mode setting. Text that names no page still gives a setting
// (NoPage).
void Modo(Call& c) { SwitchScreenMode(G(c), ModeSetting::Read(c.A(1))); }
void RetMode(Call& c) { ShowModePage(G(c)); }
void ClearTotal(Call& c) { ClearAllScreens(G(c)); }

// Each command and its alternate spelling share one handler.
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
