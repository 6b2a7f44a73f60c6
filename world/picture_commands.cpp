// The picture commands of scripts: "display=" with a picture, the overlay,
// the whole-screen picture with its click-anywhere script, the exits'
// reset, and the grey and tint effect.
#include "engine/linefile.h"
#include "screens/limits.h"
#include "world/game.h"
#include "world/pictures.h"
#include "world/text.h"
#include "world/webpage.h"

namespace kv {

namespace {

// "display=": a picture onto a surface, or a line of the web page.
void DisplayPicture(Call& c) {
  if (!IsPictureName(c.A(1))) return DisplayText(c);
  Game& g = G(c);
  const std::string& name = c.A(1);
  int x = CoordOr(c, 3, 0), y = CoordOr(c, 4, 0);
  // The one look at the file: drawing it takes the same stamp.
  FileStamp stamp;
  if (!StampOf(g.GameFile(name), stamp)) return;
  const TextState& ts = g.s.text;
  const DrawTarget t = ResolveDrawTarget(g.d, c.A(2), g.s.mode, QPoint(ts.x, ts.y));
  if (!t) return;

  if (t.IsPage()) {
    LoadPicture(g, name, g.d.BufShp, &stamp);
    const Canvas& shp = g.d.BufShp.pic;
    AddPagePicture(g, name, c.Empty(5) ? IntText(shp.Width()) : c.A(5),
                   c.Empty(6) ? IntText(shp.Height()) : c.A(6), c.A(7));
    return;
  }
  const int w = CoordOr(c, 5, 0), h = CoordOr(c, 6, 0);
  DrawPicture(g, name, x + t.origin.x(), y + t.origin.y(), w, h, *t.control, *t.canvas, &stamp);
}

// "hud=": the overlay picture over the picture screen.
void Hud(Call& c) {
  Game& g = G(c);
  const std::string& a = c.A(1);
  if (a.empty()) return;
  if (a == "off") {
    g.hudOn = false;
    return;
  }
  if (g.s.mode != ScreenMode::Picture) return;
  if (a == "on") {
    g.d.Hud.pic.transparentColour = kMagenta;
    g.hudOn = true;
    DrawOverlay(g);
  } else if (Contains(a, ".bmp")) {
    LoadPicture(g, a, g.d.Hud);
  } else {
    g.hudX = CoordOr(c, 1, 0);
    g.hudY = CoordOr(c, 2, 0);
  }
}

// "telpos=": a picture for the whole screen and the script a click on it runs.
void TelPos(Call& c) {
  Game& g = G(c);
  const std::string script = g.ResolveScriptAlias(c.A(2));
  g.s.clickAnywhereScript = script;
  switch (g.s.mode) {
    case ScreenMode::Picture:
      LoadPicture(g, c.A(1), g.d.Tela);
      g.d.Tela.cursor = script.empty() ? 0 : 1;  // the drag pointer invites the click
      return;
    case ScreenMode::WebPage:
      return AddPageScreenPicture(g, c.A(1), script);
    case ScreenMode::Canvas:
      return LoadPicture(g, c.A(1), g.d.TelMod3);
    case ScreenMode::FullText:
    case ScreenMode::NoPage:
      return;
  }
}

void ClearDir(Call& c) {
  for (std::string& e : c.s.exits) e.clear();
}

// A colour text read as a plain hexadecimal number; 0 when it is none (or
// does not fit 32 bits). Eight digits can give a negative number.
int HexNumber(const std::string& text) {
  if (text.empty() || text.size() > 8) return 0;
  unsigned v = 0;
  for (char ch : text) {
    int digit;
    if (ch >= '0' && ch <= '9')
      digit = ch - '0';
    else if (ch >= 'a' && ch <= 'f')
      digit = ch - 'a' + 10;
    else if (ch >= 'A' && ch <= 'F')
      digit = ch - 'A' + 10;
    else
      return 0;
    v = v * 16 + static_cast<unsigned>(digit);
  }
  return static_cast<int>(v);
}

// "cinza=": surface, colour, level, x, y, width, height.
void GreyCommand(Call& c) {
  Game& g = G(c);
  int level = c.IntOr(3, 0), x = CoordOr(c, 4, 0), y = CoordOr(c, 5, 0);
  int colour = HexNumber(c.Empty(2) ? g.s.text.background : c.A(2));
  // "tel" on the canvas of mode "3" turns the visible picture grey, the
  // canvas; on the page, and where "tel" names nothing, nothing happens.
  const DrawTarget t = ResolveDrawTarget(g.d, c.A(1), g.s.mode);
  if (!t || t.IsPage()) return;
  // The fall-backs of width and height: the picture's size, or the canvas
  // frame's.
  const bool canvas = t.surface == Surface::Md3;
  const int width = canvas ? t.control->width : t.canvas->Width();
  const int height = canvas ? t.control->height : t.canvas->Height();
  int w = c.Empty(6) ? 0 : CoordOr(c, 6, width - x);
  int h = c.Empty(7) ? 0 : CoordOr(c, 7, height - y);
  GreyEffect(colour, x, y, w, h, level, *t.control, *t.canvas);
  if (t.surface == Surface::Pan) g.view()->Sync();
}

// "display=" draws a picture when its first argument names one, and a
// text otherwise.
const Shape kDisplayShape =
    Forms{{Arg::Picture("picture"), Arg::Keyword("surface", "tel|fnc|pan").Or(""),
           Arg::Number("x").Or("0"), Arg::Number("y").Or("0"), Arg::Number("width").Or("picture's"),
           Arg::Number("height").Or("picture's"), Arg::Text("alignment").Optional()},
          {Arg::LinkText("text"), Arg::Keyword("surface", "tel|fnc|pan").Or(""),
           Arg::Number("x").Or("0"), Arg::Number("y").Or("0"), Arg::Number("size").Or("font size"),
           Arg::Colour("colour").Optional("text colour"), Arg::Text("style").Optional("biu")}};

// The overlay: switched on or off, its picture, or its place.
const Shape kHudShape = Forms{{Arg::Keyword("switch", "on|off")},
                              {Arg::BmpPicture("picture")},
                              {Arg::Number("x").Or("0"), Arg::Number("y").Or("0")}};

const Command kPictureCommands[] = {
    {"display=", DisplayPicture, kDisplayShape,
     "Draws a picture, or a text, on the picture screen or canvas (tel), the command panel "
     "(fnc) or the window background (pan) at x, y; in mode 2 \"tel\" adds it to the web "
     "page."},
    {"display", DisplayPicture, kDisplayShape, "The same as display=."},
    {"hud=", Hud, kHudShape,
     "The overlay of the picture screen (mode 1): \"on\" or \"off\", a .bmp picture, or "
     "its place x, y."},
    {"masktel=", Hud, kHudShape, "The same as hud=."},
    {"telpos=",
     TelPos,
     {Arg::Picture("picture").Optional(), Arg::Script("script").Optional()},
     "Shows a picture over the whole screen; a click anywhere on it runs the script."},
    {"cleardir", ClearDir, {}, "Forgets the scripts of all eight exits."},
    {"cinza=",
     GreyCommand,
     {Arg::Keyword("surface", "tel|fnc|pan"), Arg::Colour("colour").Or("background colour"),
      Arg::Number("level").Or("0"), Arg::Number("x").Or("0"), Arg::Number("y").Or("0"),
      Arg::Number("width").Or("0"), Arg::Number("height").Or("0")},
     "Turns a rectangle of a surface grey, tinted with the colour, by the level."},
};

}  // namespace

void RegisterPictureCommands(Dispatch& d) { d.Register(kPictureCommands); }

}  // namespace kv
