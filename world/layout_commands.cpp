// The layout commands of scripts: screen modes, moving, sizing, colouring and
// hiding surfaces, the background picture, the web page area, the bar of the
// full-text page, the picture screen's buffer font and the canvas height.
#include "engine/errors.h"
#include "screens/colours.h"
#include "screens/limits.h"
#include "world/definitions_layout.h"
#include "world/game.h"
#include "world/pictures.h"
#include "world/screen_modes.h"
#include "world/webpage.h"
#include "world/window_frame.h"

namespace kv {

namespace {

// Brings a control to the front of the controls that share its parent.
void BringToFront(Display& d, Control& c) {
  int top = c.z;
  for (const Control* o : d.All())
    if (o != &c && o->parent == c.parent && o->page == c.page && o->z >= top) top = o->z + 1;
  c.z = top;
}

void ApplyVisibility(const std::string& onOff, Control& c) {
  if (onOff == "on")
    c.visible = true;
  else if (onOff == "off")
    c.visible = false;
}

// Four arguments from `first` on: font name, size, colour and style
// letters (made plain first). An empty one leaves its part of the font
// alone.
void ApplyFontArguments(const Call& c, int first, FontSpec& f) {
  if (!c.Empty(first)) f.name = c.A(first);
  if (!c.Empty(first + 1)) f.size = FontPointsInt(c, first + 1);
  if (!c.Empty(first + 2)) f.colour = ColourArg(c, first + 2);
  if (!c.Empty(first + 3)) ApplyStyleLetters(f, c.A(first + 3));
}

// The shared argument list of "defmsg=" and its family: 1 on/off, 2 top,
// 3 left, 4 width, 5 height, 6 font name, 7 font size, 8 colour, 9 style.
// Empty arguments leave their property alone.
struct LayoutTarget {
  Control& frame;
  FontSpec& font;
  bool visibilityFirst;
  Canvas* alsoSize = nullptr;  // a buffer that takes a new width or height too
};

void ApplyLayout(Call& c, const LayoutTarget& t, void (*afterFont)(Game&) = nullptr) {
  Game& g = G(c);
  if (t.visibilityFirst) {
    ApplyVisibility(c.A(1), t.frame);
    g.DeliverPendingEvents();
  }
  if (!c.Empty(2)) t.frame.top = CoordInt(c, 2);
  if (!c.Empty(3)) t.frame.left = CoordInt(c, 3);
  if (!c.Empty(4)) {
    const int w = CoordInt(c, 4);
    if (t.alsoSize) CheckSurfaceSize(w, t.alsoSize->Height());
    t.frame.width = w;
    if (t.alsoSize) t.alsoSize->SetSize(t.frame.width, t.alsoSize->Height());
  }
  if (!c.Empty(5)) {
    const int h = CoordInt(c, 5);
    if (t.alsoSize) CheckSurfaceSize(t.alsoSize->Width(), h);
    t.frame.height = h;
    if (t.alsoSize) t.alsoSize->SetSize(t.alsoSize->Width(), t.frame.height);
  }
  ApplyFontArguments(c, 6, t.font);
  if (afterFont) afterFont(g);
  if (!t.visibilityFirst) ApplyVisibility(c.A(1), t.frame);
}

// "setfoco=": the window takes the focus and comes to the front, then the
// target named takes the focus or comes to the front of its siblings. A
// hidden surface does not take the focus; any other target does nothing
// more.
void FocusIfShown(Game& g, const Control& c) {
  if (g.d.Shown(c)) g.d.focus = c.name;
}

struct FocusTarget {
  const char* keyword;
  void (*apply)(Game& g);
};
const FocusTarget kFocusTargets[] = {
    {"web", [](Game& g) { FocusPage(g); }},
    {"inp", [](Game& g) { FocusIfShown(g, g.d.Input); }},
    {"fnc", [](Game& g) { BringToFront(g.d, g.d.Abok2); }},
    {"vsr", [](Game& g) { BringToFront(g.d, g.d.Abok1); }},
    {"msg",
     [](Game& g) {
       if (g.s.mode == ScreenMode::FullText) FocusIfShown(g, g.d.MsgMd0);
     }},
};

void SetFoco(Call& c) {
  Game& g = G(c);
  g.view()->ActivateWindow();
  for (const FocusTarget& t : kFocusTargets)
    if (c.A(1) == t.keyword) return t.apply(g);
}

void LoadPainel(Call& c) {
  Game& g = G(c);
  Display& d = g.d;
  const std::string& name = c.A(1);
  LoadPicture(g, name, d.BufShp);
  const Canvas& shp = d.BufShp.pic;
  int w = shp.Empty() ? d.BufShp.width : shp.Width();
  int h = shp.Empty() ? d.BufShp.height : shp.Height();
  d.Abok0.width = d.Imp.width = w;
  d.Abok0.height = d.Imp.height = h;
  d.Imp.pic.Clear();
  LoadPicture(g, name, d.Imp);
  ShapeWindow(g);
  d.Imp.pic.MakeOpaqueFormat();
}

void DefPainel(Call& c) {
  Game& g = G(c);
  Display& d = g.d;
  // Argument 2 is the shape switch when it is "on" and the screen area's top
  // otherwise, so that the switch can be reached without a conversion error.
  const bool shape = c.A(2) == "on";
  if (!shape && !c.Empty(2)) d.Abok1.top = CoordInt(c, 2);
  if (!c.Empty(3)) {
    int v = CoordInt(c, 3);
    d.Abok1.left = v;
    d.Abok0.width = d.Tela.width = v;
  }
  if (!c.Empty(4)) d.Abok0.height = d.Tela.height = CoordInt(c, 4);
  ApplyFontArguments(c, 5, d.Tela.pic.font);
  // Defs line 14 names the background picture taken as already shown.
  if (c.A(1) == g.s.Def(def::PanelShown)) return;
  d.Imp.pic.Clear();
  LoadPicture(g, c.A(1), d.Imp);
  if (shape) ShapeWindow(g);
}

void DefMsg(Call& c) {
  Display& d = G(c).d;
  ApplyLayout(c, {d.Msg, d.Msg.font, false});
}

void DefFnc(Call& c) {
  Display& d = G(c).d;
  ApplyLayout(c, {d.Abok2, d.BufFunc.font, false, &d.BufFunc},
              [](Game& g) { g.d.BufFunc.FillAll(); });
}

void DefTela(Call& c) {
  Display& d = G(c).d;
  ApplyLayout(c, {d.Tela, d.Tela.pic.font, false},
              [](Game& g) { g.d.Tela.pic.FillRect(QRect(0, 0, g.d.Tela.width, g.d.Tela.height)); });
}

void DefInput(Call& c) {
  Display& d = G(c).d;
  ApplyLayout(c, {d.Input, d.Input.font, true});
}

void DefVisor(Call& c) {
  Game& g = G(c);
  ApplyLayout(c, {g.d.Abok1, g.d.Abok1.font, true});
  if (g.s.mode == ScreenMode::WebPage) ShowEmptyPage(g, g.s.text.background);
}

void DefWeb(Call& c) {
  Game& g = G(c);
  Display& d = g.d;
  if (!c.Empty(1)) d.Abok1.width = CoordInt(c, 1);
  if (!c.Empty(2)) d.Abok1.height = CoordInt(c, 2);
  std::string colour = c.Empty(3) ? g.s.text.background : c.A(3);
  FitWebView(d, d.Abok1.width, d.Abok1.height);
  ShowEmptyPage(g, colour);
}

void BarraTop(Call& c) {
  Game& g = G(c);
  Display& d = g.d;
  // Each call moves the page by the bar's height, whatever it was before.
  if (c.A(1) == "on") {
    d.MsgMd0.top = 20;
    d.MsgMd0.height = ClampCoordinate(static_cast<long long>(d.MsgMd0.height) - 20);
    d.BarraTop.width = d.MsgMd0.width;
    d.BarraTop.colour = d.Input.colour;
  } else if (c.A(1) == "off") {
    d.MsgMd0.top = 5;
    d.MsgMd0.height = ClampCoordinate(static_cast<long long>(d.MsgMd0.height) + 20);
  }
  g.DeliverPendingEvents();
}

void TelaCorFnd(Call& c) { G(c).d.BufTela.brush = ColourArg(c, 1); }
void TelaCorTxt(Call& c) { G(c).d.BufTela.font.colour = ColourArg(c, 1); }
void TelaFntNome(Call& c) { G(c).d.BufTela.font.name = c.A(1); }
void TelaFntAlt(Call& c) { G(c).d.BufTela.font.size = FontPointsInt(c, 1); }

void Altura(Call& c) {
  Display& d = G(c).d;
  const int height = CoordOr(c, 1, d.Sbox2.height - 10);
  Canvas& pic = d.TelMod3.pic;
  CheckSurfaceSize(pic.Width(), height);
  d.TelMod3.height = height;
  // Rows below the new height are cut off; new rows are not painted.
  if (!pic.Empty()) pic.SetSize(pic.Width(), d.TelMod3.height);
}

// The arguments that "defmsg=" and its family share.
const Shape kLayoutShape = {Arg::Keyword("show", "on|off").Optional(),
                            Arg::Number("top").Optional(),
                            Arg::Number("left").Optional(),
                            Arg::Number("width").Optional(),
                            Arg::Number("height").Optional(),
                            Arg::Text("font").Optional(),
                            Arg::Number("size").Optional(),
                            Arg::Colour("colour").Optional(),
                            Arg::Text("style").Optional()};

const Command kLayoutCommands[] = {
    {"setfoco=",
     SetFoco,
     {Arg::Keyword("target", "web|inp|fnc|vsr|msg")},
     "Gives the keyboard focus to the web page (web), the command line (inp) or the full-text "
     "page (msg), or brings the command panel (fnc) or the screen area (vsr) to the front."},
    {"loadpainel=",
     LoadPainel,
     {Arg::Picture("picture")},
     "A new window background picture; the window takes its shape."},
    {"ldpan=", LoadPainel, {Arg::Picture("picture")}, "The same as loadpainel=."},
    {"defpainel=",
     DefPainel,
     {Arg::PanelPicture("picture").Optional(), Arg::Number("top").Optional().Also("on"),
      Arg::Number("left").Optional(), Arg::Number("height").Optional(),
      Arg::Text("font").Optional(), Arg::Number("size").Optional(),
      Arg::Colour("colour").Optional(), Arg::Text("style").Optional()},
     "The window background picture (\"on\" as argument 2 shapes the window to it) and the "
     "place, size and font of the picture screen."},
    {"defmsg=", DefMsg, kLayoutShape,
     "Shows or hides, moves, sizes and gives a font to the message box; empty arguments leave "
     "their property alone."},
    {"deffnc=", DefFnc, kLayoutShape, "The same as defmsg=, for the command panel."},
    {"deftela=", DefTela, kLayoutShape, "The same as defmsg=, for the picture screen."},
    {"definput=", DefInput, kLayoutShape, "The same as defmsg=, for the command line."},
    {"defvisor=", DefVisor, kLayoutShape, "The same as defmsg=, for the screen area."},
    {"defweb=",
     DefWeb,
     {Arg::Number("width").Optional(), Arg::Number("height").Optional(),
      Arg::Text("colour").Optional("background colour")},
     "The size of the screen area for the web page, and an empty page in the colour."},
    {"barratop",
     BarraTop,
     {Arg::Keyword("bar", "on|off")},
     "Shows or hides the bar above the full-text page."},
    {"telacorfnd=",
     TelaCorFnd,
     {Arg::Colour("colour")},
     "The fill colour of the picture screen's buffer."},
    {"telacortxt=",
     TelaCorTxt,
     {Arg::Colour("colour")},
     "The text colour of the picture screen's buffer."},
    {"telafntnome=",
     TelaFntNome,
     {Arg::Text("font")},
     "The font name of the picture screen's buffer."},
    {"telafntalt=",
     TelaFntAlt,
     {Arg::Number("size")},
     "The font size of the picture screen's buffer."},
    {"altura=",
     Altura,
     {Arg::Number("height").Or("screen area height - 10")},
     "The height of the canvas of mode 3."},
};

}  // namespace

void RegisterLayoutCommands(Dispatch& d) { d.Register(kLayoutCommands); }

}  // namespace kv
