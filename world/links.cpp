#include "world/links.h"

#include "engine/strings.h"
#include "screens/colours.h"
#include "screens/limits.h"
#include "world/game.h"
#include "world/pictures.h"
#include "world/webpage.h"

namespace kv {

void ClearHotspots(Game& g) { g.hot.Clear(); }

int AddHotspot(Game& g, Surface range, const std::string& picture, const std::string& target,
               int left, int top, int width, int height, int cursor, const std::string& pressed,
               const std::string& sound) {
  Hotspot h;
  h.picture = picture;
  h.target = target;
  h.left = left;
  h.top = top;
  h.width = width;
  h.height = height;
  h.cursor = cursor;
  h.pressed = pressed;
  h.sound = sound;
  return g.hot.Add(range, h);
}

namespace {

// The link commands share their nine arguments: 1 picture or text, 2 target,
// 3 left, 4 top, 5 width, 6 height, 7 pointer kind, 8 pressed picture, 9 sound.

// A link with a target shows the drag pointer unless the script names one.
int PointerKind(const Call& c, const std::string& target) {
  if (c.Empty(7)) return target.empty() ? 0 : 1;
  return c.Int(7);
}

// The slot a range's next hotspot takes, with the texts of the line. It is
// switched on only once its numbers have been read, so a bad number leaves
// it off.
Hotspot& TakeSlot(Game& g, Surface range, const Call& c, const std::string& target) {
  Hotspot& h = g.hot.entries[g.hot.Next(range)];
  h.picture = c.A(1);
  h.target = target;
  h.pressed = c.A(8);
  h.sound = c.A(9);
  return h;
}

int NumberOrZero(const Call& c, int i) { return c.Empty(i) ? 0 : CoordInt(c, i); }

// A hotspot drawn into a picture: the picture screen's and the panel's
// buffers, or the window background. `font` gives what a text is written in
// (asked only for a text, so a picture link never reads the text colours).
void LinkIntoPicture(Call& c, Surface range, Canvas& into, FontSpec (*font)(const Game&),
                     const std::string& target) {
  Game& g = G(c);
  Hotspot& h = TakeSlot(g, range, c, target);
  h.left = NumberOrZero(c, 3);
  h.top = NumberOrZero(c, 4);
  h.width = NumberOrZero(c, 5);
  h.height = NumberOrZero(c, 6);
  h.cursor = PointerKind(c, target);
  h.active = true;

  const std::string& what = c.A(1);
  if (IsPictureName(what)) {
    LoadPicture(g, what, g.d.BufShp);
    const Canvas& shp = g.d.BufShp.pic;
    if (h.width == 0) h.width = shp.Width();
    if (h.height == 0) h.height = shp.Height();
    into.StretchDraw(QRect(h.left, h.top, h.width, h.height), shp);
  } else if (!what.empty()) {
    std::string text = g.ConvertControlCodes(what);
    into.font = font(g);
    into.clearBrush = true;
    h.width = into.TextWidth(text);
    h.height = into.TextHeight(text);
    into.TextOut(h.left, h.top, text);
  }
  g.hot.Advance(range);
}

// Texts on the picture screen and the panel are script text.
FontSpec ScriptTextFont(const Game& g) { return TextFont(g.s.text, TextColour(g.s.text)); }

// Texts on the background look like the exit label: its face, size and
// colour, always bold.
FontSpec ExitLabelFont(const Game& g) {
  FontSpec f = g.d.lbFim.font;
  f.bold = true;
  f.italic = f.underline = false;
  return f;
}

// Mode "2": the link becomes a line of the web page.
void LinkIntoPage(Call& c, const std::string& target) {
  Game& g = G(c);
  const std::string& what = c.A(1);
  if (what.empty()) return;
  if (!IsPictureName(what)) {
    AddPageLinkText(g, target, g.ConvertControlCodes(what));
    return;
  }
  // Here arguments 3 and 4 are the picture's width and height.
  LoadPicture(g, what, g.d.BufShp);
  const Canvas& shp = g.d.BufShp.pic;
  std::string w = " width=" + (c.Empty(3) ? IntText(shp.Width()) : c.A(3));
  std::string h = " height=" + (c.Empty(4) ? IntText(shp.Height()) : c.A(4));
  if (g.d.Abok1.width < shp.Width()) {
    w = " width=" + IntText(g.d.Abok1.width);
    h.clear();
  }
  AddPageLinkPicture(g, target, what, w, h, c.A(5));
}

// Mode "3": a hotspot on the canvas, drawn into TelMod3. Only the pointer
// kind must be a number; the rectangle falls back to 0.
void LinkIntoCanvas(Call& c, const std::string& target) {
  Game& g = G(c);
  Hotspot& h = TakeSlot(g, Surface::Md3, c, target);
  h.left = CoordOr(c, 3, 0);
  h.top = CoordOr(c, 4, 0);
  h.width = CoordOr(c, 5, 0);
  h.height = CoordOr(c, 6, 0);
  h.cursor = PointerKind(c, target);
  h.active = true;

  const std::string& what = c.A(1);
  if (IsPictureName(what)) {
    DrawPicture(g, what, h.left, h.top, h.width, h.height, g.d.TelMod3, g.d.TelMod3.pic);
    if (h.width == 0) h.width = g.d.BufShp.pic.Width();
    if (h.height == 0) h.height = g.d.BufShp.pic.Height();
  } else if (!what.empty()) {
    const TextState& t = g.s.text;
    Canvas& into = g.d.TelMod3.pic;
    into.font = TextFont(t, ColourFromText(t.linkColour));
    into.brush = BackgroundColour(t);
    into.clearBrush = true;
    std::string text = g.ConvertControlCodes(what);
    h.width = into.TextWidth(text);
    h.height = into.TextHeight(text);
    into.TextOut(h.left, h.top, text);
    // The link's underline, in the visited-link colour.
    const int s = t.fontSize;
    const int y = h.top + s + s / 2 - 1;
    into.pen = ColourFromText(t.visitedColour);
    into.Line(h.left, y, h.left + h.width, y);
  }
  g.hot.Advance(Surface::Md3);
}

void LinkTel(Call& c) {
  Game& g = G(c);
  const ScreenMode mode = g.s.mode;
  if (mode == ScreenMode::FullText || mode == ScreenMode::NoPage) return;
  std::string target = g.ResolveScriptAlias(c.A(2));
  if (mode == ScreenMode::Picture) {
    LinkIntoPicture(c, Surface::Tel, g.d.BufTela, ScriptTextFont, target);
  } else if (mode == ScreenMode::WebPage) {
    LinkIntoPage(c, target);
  } else {
    LinkIntoCanvas(c, target);
  }
}

void LinkFunc(Call& c) {
  Game& g = G(c);
  std::string target = g.ResolveScriptAlias(c.A(2));
  if (!g.d.Abok2.visible) return;
  LinkIntoPicture(c, Surface::Fnc, g.d.BufFunc, ScriptTextFont, target);
}

void LinkPainel(Call& c) {
  Game& g = G(c);
  std::string target = g.ResolveScriptAlias(c.A(2));
  LinkIntoPicture(c, Surface::Pan, g.d.Imp.pic, ExitLabelFont, target);
}

void IfDir(Call& c) {
  int dir = DirectionIndex(c.A(1));
  if (dir < 0 || c.s.exits[dir].empty()) return;
  // The rest of the line is a panel link whose target is the exit.
  Call link = c;
  link.word = "lnkfnc=";
  link.args[0] = c.A(2);
  link.args[1] = c.s.exits[dir];
  LinkFunc(link);
}

void LinksOff(Call& c) {
  HotspotTable& hot = G(c).hot;
  Surface s;
  if (c.Empty(1))
    hot.SwitchOff(EntryOf(Surface::Tel).firstSlot, EntryOf(Surface::Fnc).lastSlot);
  else if (SurfaceOfKeyword(c.A(1), s))
    hot.SwitchOff(EntryOf(s).firstSlot, EntryOf(s).lastSlot);
}

// The exit of a direction becomes the argument as written; an alias in it
// is resolved only when it is used.
template <Direction D>
void SetExit(Call& c) {
  c.s.exits[D] = c.A(1);
}

// A link: its face (a picture or a text), what it runs, its rectangle, the
// pointer over it, the picture shown while it is pressed and its sound.
const Shape kLinkShape = {Arg::PictureOrText("face"),        Arg::LinkTarget("target"),
                          Arg::Number("left").Optional(),    Arg::Number("top").Optional(),
                          Arg::Number("width").Optional(),   Arg::Number("height").Optional(),
                          Arg::Number("pointer").Optional(), Arg::Picture("pressed").Optional(),
                          Arg::Sound("sound").Optional()};

const Command kLinkCommands[] = {
    {"linktel=", LinkTel, kLinkShape,
     "A link on the picture screen (mode 1), on the web page (mode 2) or on the canvas (mode "
     "3)."},
    {"lnktel=", LinkTel, kLinkShape, "The same as linktel=."},
    {"linkfunc=", LinkFunc, kLinkShape, "A link on the command panel."},
    {"lnkfnc=", LinkFunc, kLinkShape, "The same as linkfunc=."},
    {"linkpainel=", LinkPainel, kLinkShape, "A link on the window background."},
    {"lnkpan=", LinkPainel, kLinkShape, "The same as linkpainel=."},
    {"ifdir=",
     IfDir,
     {Arg::Keyword("direction", "norte|sul|leste|oeste|entrar|sair|subir|descer"),
      Arg::PictureOrText("face"), Arg::Number("left").Optional(), Arg::Number("top").Optional(),
      Arg::Number("width").Optional(), Arg::Number("height").Optional(),
      Arg::Number("pointer").Optional(), Arg::Picture("pressed").Optional(),
      Arg::Sound("sound").Optional()},
     "A link on the command panel to the exit in that direction, when the exit is set."},
    {"linksoff=",
     LinksOff,
     {Arg::Keyword("surface", "tel|fnc|pan|md3").Optional()},
     "Switches off the links of a surface; without one, those of the picture screen and the "
     "command panel."},
    {"norte=",
     SetExit<kNorte>,
     {Arg::Script("script")},
     "The script of the north exit (alias \"@norte\")."},
    {"sul=",
     SetExit<kSul>,
     {Arg::Script("script")},
     "The script of the south exit (alias \"@sul\")."},
    {"leste=",
     SetExit<kLeste>,
     {Arg::Script("script")},
     "The script of the east exit (alias \"@leste\")."},
    {"oeste=",
     SetExit<kOeste>,
     {Arg::Script("script")},
     "The script of the west exit (alias \"@oeste\")."},
    {"entrar=",
     SetExit<kEntrar>,
     {Arg::Script("script")},
     "The script of the way in (alias \"@entrar\")."},
    {"sair=",
     SetExit<kSair>,
     {Arg::Script("script")},
     "The script of the way out (alias \"@sair\")."},
    {"subir=",
     SetExit<kSubir>,
     {Arg::Script("script")},
     "The script of the way up (alias \"@subir\")."},
    {"descer=",
     SetExit<kDescer>,
     {Arg::Script("script")},
     "The script of the way down (alias \"@descer\")."},
};

}  // namespace

void RegisterLinkCommands(Dispatch& d) { d.Register(kLinkCommands); }

}  // namespace kv
