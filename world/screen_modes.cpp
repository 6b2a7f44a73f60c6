// Screen modes: switching the mode, laying out the screens before every run,
// showing the off-screen buffers after it, and clearing every screen.
#include "world/screen_modes.h"

#include "engine/errors.h"
#include "world/links.h"
#include "world/webpage.h"
#include "world/game.h"
#include "screens/colours.h"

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
  d.TelMod3.left = 5;
  d.TelMod3.top = 5;
  d.TelMod3.width = d.Abok1.width - 18;
  d.TelMod3.height = d.Abok1.height - 10;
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
  d.Input.text.clear();
  ClearHotspots(g);
  s.mode = mode;
  d.Abok2.visible = s.DefOn(def::PanelVisible);

  if (mode == "0") {
    d.Abok1.activePage = kPage0;
    d.Input.visible = s.DefOn(def::InputShown);
    d.Abok1.height = s.DefInt(def::ScreenHeight);
    d.MsgMd0.text.clear();
    d.MsgMd0.colour = Background(g);
    g.DeliverPendingEvents();
    return;
  }
  if (mode == "1") {
    d.Abok1.activePage = kPage1;
    d.Msg.visible = s.DefOn(def::MsgShown);
    d.Input.visible = s.DefOn(def::InputShown);
    d.Abok1.height = s.DefInt(def::ScreenHeight);
    d.Msg.text.clear();
    g.DeliverPendingEvents();
  } else if (mode == "2") {
    ShowEmptyPage(g, s.text.background);
    d.Abok1.activePage = kPage2;
    d.Input.visible = false;
    d.Abok1.width = s.DefInt(def::ScreenWidth);
    // The area reaches down to the bottom edge of the hidden command line.
    d.Abok1.height = s.DefInt(def::InputTop) + s.DefInt(def::InputHeight) - d.Abok1.top;
    d.WebB.width = d.Abok1.width + 20;
    d.WebB.height = d.Abok1.height + 4;
    g.DeliverPendingEvents();
    BeginPage(g);
    d.focus = d.WebB.name;
  } else if (mode == "3") {
    d.Input.visible = false;
    d.Abok1.activePage = kPage3;
    d.Abok1.width = s.DefInt(def::Mode3Width);
    d.Abok1.height = s.DefInt(def::Mode3Height);
    SetUpCanvas(g);
    g.DeliverPendingEvents();
  }
  g.DeliverPendingEvents();
  FocusIfShown(g, d.Input);
}

void PrepareScreens(Game& g) {
  Display& d = g.d;
  GameSession& s = g.s;
  const int page = d.Abok1.activePage;
  bool fullTextPage = false;

  if (page == kPage0) {
    fullTextPage = true;
    d.Abok1.width = s.DefInt(def::ScreenWidth);
    d.Abok1.height = s.DefInt(def::ScreenHeight);
    d.MsgMd0.text.clear();
    d.MsgMd0.width = d.Abok1.width - 10;
    d.MsgMd0.height = d.Abok1.height - 10;
    d.MsgMd0.colour = Background(g);
    d.MsgMd0.font.name = s.Def(def::PageFontName);
    d.MsgMd0.font.size = s.DefInt(def::PageFontSize);
    d.MsgMd0.font.colour = ColourFromText(s.Def(def::PageColour));
    ApplyStyleLetters(d.MsgMd0.font, s.Def(def::PageStyle));
  } else if (page == kPage1) {
    d.Msg.text.clear();
    d.Msg.left = s.DefInt(def::MsgLeft);
    d.Msg.top = s.DefInt(def::MsgTop);
    d.Abok1.width = d.Tela.width;
    // Taken with the message box height it has before it is set below.
    d.Abok1.height = d.Msg.top + d.Msg.height + 5;
    d.Msg.width = s.DefInt(def::MsgWidth);
    d.Msg.height = s.DefInt(def::MsgHeight);
    d.Msg.colour = Background(g);
    d.Msg.font.name = s.text.fontName;
    d.Msg.font.size = s.text.fontSize;
    d.Msg.font.colour = TextColour(g);
    d.Msg.visible = s.DefOn(def::MsgShown);
    AddTextStyles(g, d.Msg.font);
    d.Tela.pic.brush = Background(g);
    d.Tela.cursor = 0;
    d.Tela.pic.font = d.Msg.font;
    d.BufTela.brush = Background(g);
    d.BufTela.font = d.Msg.font;
  } else if (page == kPage2) {
    d.Input.visible = false;
    d.Abok1.width = s.DefInt(def::Mode2Width);
    d.Abok1.height = s.DefInt(def::Mode2Height);
  } else if (page == kPage3) {
    d.Input.visible = false;
    d.Abok1.width = s.DefInt(def::Mode3Width);
    d.Abok1.height = s.DefInt(def::Mode3Height);
    // Only the frame: the picture keeps its size and content until the next
    // switch to mode "3".
    d.TelMod3.left = 5;
    d.TelMod3.top = 5;
    d.TelMod3.width = s.DefInt(def::Mode3Width) - 21;
    d.TelMod3.height = s.DefInt(def::Mode3Height) - 10;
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

  // The command panel.
  d.Abok2.left = s.DefInt(def::PanelLeft);
  d.Abok2.top = s.DefInt(def::PanelTop);
  d.Abok2.width = s.DefInt(def::PanelWidth);
  d.Abok2.height = s.DefInt(def::PanelHeight);
  d.TelCmd.width = d.Abok2.width;
  d.TelCmd.height = d.Abok2.height;
  Canvas& cmd = d.TelCmd.pic;
  cmd.SetSize(d.Abok2.width, d.Abok2.height);
  cmd.brush = ColourFromText(s.Def(def::Background));
  cmd.font.name = s.Def(def::FontName);
  cmd.font.size = s.DefInt(def::FontSize);
  cmd.font.colour = ColourFromText(s.Def(def::TextColour));
  AddTextStyles(g, cmd.font);
  d.BufFunc.SetSize(d.Abok2.width, d.Abok2.height);
  d.BufFunc.brush = ColourFromText(s.Def(def::Background));
  d.BufFunc.FillRect(QRect(0, 0, d.TelCmd.width, d.TelCmd.height));
  d.BufFunc.font = cmd.font;
  d.Abok2.visible = s.DefOn(def::PanelVisible);

  // The command line.
  Control& in = d.Input;
  in.left = s.DefInt(def::InputLeft);
  in.top = s.DefInt(def::InputTop);
  in.width = s.DefInt(def::InputWidth);
  in.height = s.DefInt(def::InputHeight);
  in.colour = ColourFromText(s.Def(def::InputColour));
  in.font.name = s.Def(def::InputFontName);
  in.font.size = s.DefInt(def::InputFontSize);
  in.font.colour = ColourFromText(s.Def(def::InputFontColour));
  in.text.clear();
  if (s.mode == "0" || s.mode == "1") in.visible = s.DefOn(def::InputShown);
  // The style is added to what the font has: a set "B" makes it exactly bold.
  const std::string& letters = s.Def(fullTextPage ? def::PageStyle : def::TextStyle);
  if (letters.size() > 0 && letters[0] == 'B') {
    in.font.bold = true;
    in.font.italic = in.font.underline = false;
  }
  if (letters.size() > 1 && letters[1] == 'I') in.font.italic = true;
  if (letters.size() > 2 && letters[2] == 'U') in.font.underline = true;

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
    {"modo=", Modo},       {"setmode=", Modo},       {"retmode", RetMode},
    {"retmodo", RetMode},  {"cleartotal", ClearTotal},
};

}  // namespace

void RegisterScreenModeCommands(Dispatch& d) { d.Register(kScreenModeCommands); }

}  // namespace kv
