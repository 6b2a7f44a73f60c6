// Where script text goes in each screen mode, the typewriter of the
// full-text page, and the text commands of the scripts.
#include "world/text.h"

#include "engine/errors.h"
#include "screens/colours.h"
#include "screens/limits.h"
#include "world/game.h"
#include "world/parser.h"
#include "world/screen_modes.h"
#include "world/webpage.h"

namespace kv {

// Sends script text where the current mode keeps it: typed letter by letter on the full-text page,
// appended to the message box, added as a web page line, or collected in memo3 on the canvas,
// where "boxtexto= $" draws it and cleartxt forgets it. With no page the text is dropped.
void WriteText(Game& g, const std::string& text) {
  switch (g.s.mode) {
    case ScreenMode::FullText:
      return Typewrite(g, text);
    case ScreenMode::Picture:
      g.d.Msg.text += text;
      return;
    case ScreenMode::WebPage:
      return AddPageLine(g, text);
    case ScreenMode::Canvas:
      g.s.memo3.push_back(text);
      return;
    case ScreenMode::NoPage:
      return;
  }
}

// Pending events are delivered before the first letter. Each character is then appended and shown
// at once. A pause follows each letter only while typingPauses is set.
void Typewrite(Game& g, const std::string& text) {
  g.DeliverPendingEvents();
  Control& page = g.d.MsgMd0;
  for (char ch : text) {
    page.text += ch;
    g.view()->Sync();
    if (g.typingPauses) g.view()->Pause(g.s.typingDelay);
  }
  // A change of the page's text brings the focus back to the command line.
  if (!text.empty()) FullTextPageEvent(g);
}

namespace {

// An empty argument or "$" keeps the current text coordinate. PosTxt and BoxTexto use it for x and
// y.
bool Keeps(const std::string& arg) { return arg.empty() || arg == "$"; }

// --- Messages ----------------------------------------------------------------

void MsgAdd(Call& c) {
  Game& g = G(c);
  g.DeliverPendingEvents();
  // Control codes are converted before the mode is checked, so mode 3 converts them too although
  // it writes nothing.
  std::string text = g.ConvertControlCodes(c.A(1));
  if (c.s.mode == ScreenMode::Canvas) {
    // Nothing is written on the canvas, but its colours are still read.
    BackgroundColour(c.s.text);
    TextColour(c.s.text);
    return;
  }
  // Through WriteText, mode 1 appends to the message box. msg= replaces its text instead.
  WriteText(g, text);
}

void MsgSet(Call& c) {
  Game& g = G(c);
  g.DeliverPendingEvents();
  std::string text = g.ConvertControlCodes(c.A(1));
  switch (c.s.mode) {
    case ScreenMode::FullText:
      return Typewrite(g, text);
    case ScreenMode::Picture:
      // Unlike msg+, the whole message box text is replaced.
      g.d.Msg.text = text;
      return;
    case ScreenMode::WebPage:
      return AddPageLine(g, text);
    case ScreenMode::Canvas: {
      // One line at the text position, on cells of the background colour;
      // the canvas keeps these settings (cleartela fills with this colour).
      TextState& ts = c.s.text;
      const QRgb back = BackgroundColour(ts);
      const QRgb fore = TextColour(ts);
      Canvas& canvas = g.d.TelMod3.pic;
      canvas.brush = back;
      canvas.clearBrush = false;
      canvas.font = TextFont(ts, fore);
      // The text position is left unchanged, so a second msg= draws over the first unless lnfeed=
      // or postxt= moves it.
      canvas.TextOut(ts.x, ts.y, text);
      return;
    }
    case ScreenMode::NoPage:
      return;
  }
}

void ClearMsg(Call& c) {
  Game& g = G(c);
  const ScreenMode mode = c.s.mode;
  // The canvas and the no-page mode keep their text; cleartela and cleartxt clear the canvas.
  if (mode == ScreenMode::FullText)
    g.d.MsgMd0.text.clear();
  else if (mode == ScreenMode::Picture)
    g.d.Msg.text.clear();
  else if (mode == ScreenMode::WebPage)
    BeginPage(g);
}

void LineFeed(Call& c) {
  Game& g = G(c);
  const ScreenMode mode = c.s.mode;
  // On the full-text page the break goes through Typewrite, so it is paced and fires the page
  // event like typed text. Mode 3 has its own lnfeed=.
  if (mode == ScreenMode::FullText)
    Typewrite(g, "\r\n");
  else if (mode == ScreenMode::Picture)
    g.d.Msg.text += "\r\n";
  else if (mode == ScreenMode::WebPage)
    AddPageBreak(g);
}

// --- Font and colours --------------------------------------------------------

void Fonte(Call& c) {
  TextState& ts = c.s.text;
  // Name, size and colour change only when given. Bold, italic and underline are always set, so
  // "fonte= Arial,,,x" turns bold on and italic and underline off.
  if (!c.Empty(1)) ts.fontName = c.A(1);
  if (!c.Empty(2)) ts.fontSize = FontPointsInt(c, 2);
  if (!c.Empty(3)) ts.textColour = c.A(3);
  ts.bold = !c.Empty(4);
  ts.italic = !c.Empty(5);
  ts.underline = !c.Empty(6);
}

void FntFace(Call& c) { c.s.text.fontName = c.Empty(1) ? c.s.Def(def::FontName) : c.A(1); }

void FntSize(Call& c) {
  int size;
  // Text that is no number falls back to the definitions size. Either way the size is clamped to
  // the font point range.
  if (!TryParseInt(c.A(1), size)) size = c.s.DefInt(def::FontSize);
  c.s.text.fontSize = ClampFontPoints(size);
}

// Letters that are all lowercase turn every style off.
void FntSty(Call& c) { SetTextStyles(c.s.text, c.Empty(1) ? "biu" : c.A(1)); }

// A colour of TextState; an empty argument restores its definitions line.
template <std::string TextState::*field, int line>
void SetColour(Call& c) {
  // One handler serves the four colour commands. Each template instance holds a TextState field
  // and the definitions line it falls back to.
  c.s.text.*field = c.Empty(1) ? c.s.Def(line) : c.A(1);
}

// --- Text position -----------------------------------------------------------

void PosTxt(Call& c) {
  TextState& ts = c.s.text;
  if (!Keeps(c.A(1))) ts.x = CoordOr(c, 1, 0);
  if (!Keeps(c.A(2))) ts.y = CoordOr(c, 2, 0);
}

void LnFeed(Call& c) {
  // Outside mode 3 the command does nothing.
  if (c.s.mode != ScreenMode::Canvas) return;
  Game& g = G(c);
  TextState& ts = c.s.text;
  // The sum is taken in 64 bits before clamping, so a huge step cannot overflow. For example, ts.y
  // 100 with an empty argument gives 110.
  ts.y = ClampCoordinate(static_cast<long long>(ts.y) + (c.Empty(1) ? 10 : c.IntOr(1, 0)));
  // The new rows take the canvas's current brush colour. That is the last colour msg= or cleartela
  // set, not necessarily the background setting.
  if (ts.y > g.d.TelMod3.height) GrowCanvas(g, ts.y, g.d.TelMod3.pic.brush);
}

// --- Boxes and surfaces ------------------------------------------------------

void BoxTexto(Call& c) {
  Game& g = G(c);
  TextState& ts = c.s.text;
  const int canvasWidth = SurfaceWidth(g, Surface::Md3);
  const int canvasHeight = SurfaceHeight(g, Surface::Md3);
  std::string text = g.ConvertControlCodes(c.A(1));
  int x = Keeps(c.A(2)) ? ts.x : CoordOr(c, 2, 0);
  int y = Keeps(c.A(3)) ? ts.y : CoordOr(c, 3, 0);
  // The default width and height run from the text position, not from the given x and y. With a
  // 640-wide canvas, ts.x 100 and x 300, the width is 540.
  int w = c.Empty(4) ? ClampCoordinate(static_cast<long long>(canvasWidth) - ts.x)
                     : CoordOr(c, 4, canvasWidth);
  int h = c.Empty(5) ? ClampCoordinate(static_cast<long long>(canvasHeight) - ts.y)
                     : CoordOr(c, 5, canvasHeight);
  std::string colour = c.Empty(6) ? ts.textColour : c.A(6);
  std::string style = c.Empty(7) ? "biu" : c.A(7);
  std::string background = c.Empty(8) ? ts.background : c.A(8);
  int size = FontPointsOr(c, 9, ts.fontSize);
  // The box converts its colour, then its background, before it draws: done
  // here first, in that order, a bad argument is named.
  if (c.Empty(6))
    ColourFromText(colour);
  else
    ColourArg(c, 6);
  // A background of "0" asks DrawTextBox for the default, so it is not checked as a colour.
  if (!c.Empty(8) && c.A(8) != "0") ColourArg(c, 8);
  // The box always goes onto the mode-3 canvas. Its word-by-word growth happens inside
  // DrawTextBox.
  DrawTextBox(g, text, colour, style, background, x, y, w, h, size, Surface::Md3);
}

void ClearTxt(Call& c) { c.s.memo3.clear(); }

void ClearTela(Call& c) {
  Game& g = G(c);
  Display& d = g.d;
  TextState& ts = c.s.text;
  const QRgb fill = c.Empty(1) ? BackgroundColour(ts) : ColourArg(c, 1);
  const QRgb fore = TextColour(ts);
  d.BufTela.brush = fill;
  // The whole picture screen's buffer, as large as Tela, takes the fill.
  d.BufTela.FillRect(QRect(0, 0, d.Tela.width, d.Tela.height));
  TakeTextFont(d.BufTela.font, ts, fore);
  // The canvas is filled with its own brush, not with this command's colour argument.
  d.TelMod3.pic.FillAll();
  // The shown copy takes a fresh image of the cleared canvas, so both show the same picture before
  // the view syncs.
  d.Tela3.pic.image = d.TelMod3.pic.image.copy();
  g.view()->Sync();
}

void ClearFunc(Call& c) {
  Game& g = G(c);
  TextState& ts = c.s.text;
  Canvas& buf = g.d.BufFunc;
  const QRgb fill = c.Empty(1) ? BackgroundColour(ts) : ColourArg(c, 1);
  const QRgb fore = TextColour(ts);
  buf.brush = fill;
  // Unlike cleartela, nothing is synced to the view and the canvas is left as it is.
  buf.FillAll();
  TakeTextFont(buf.font, ts, fore);
}

// RegisterTextCommands registers this table. Aliases such as lf, postxt, btxt= and clear$ share
// their handlers with the full names.
const Command kTextCommands[] = {
    // Messages.
    {"msg+",
     MsgAdd,
     {Arg::Line("text")},
     "Writes the rest of the line (commas too) as script text does, control codes converted; "
     "\"#n\" writes register n. Nothing in mode 3."},
    {"msg=",
     MsgSet,
     {Arg::Line("text")},
     "Replaces the message box's text (mode 1), types it (mode 0), adds a page line (mode 2) "
     "or writes one line at the text position (mode 3); the rest of the line is the text."},
    {"clearmsg",
     ClearMsg,
     {},
     "Empties the full-text page (mode 0) or the message box (mode 1), or begins the web page "
     "again (mode 2)."},
    {"linefeed", LineFeed, {}, "A line break on the full-text page, message box or web page."},
    {"lf", LineFeed, {}, "The same as linefeed."},
    // Font and colours.
    {"fonte=",
     Fonte,
     {Arg::Text("font").Optional(), Arg::Number("size").Optional(),
      Arg::Colour("colour").Optional(), Arg::Text("bold").Optional(),
      Arg::Text("italic").Optional(), Arg::Text("underline").Optional()},
     "The font of script text: name, size and colour when given; bold, italic and underline "
     "are on when their argument is not empty."},
    {"fntface=",
     FntFace,
     {Arg::Text("font").Optional("definitions line 15")},
     "The font name of script text."},
    {"fntsize=",
     FntSize,
     {Arg::Number("size").Or("definitions line 16")},
     "The font size of script text."},
    {"fntsty=",
     FntSty,
     {Arg::Text("style").Optional("biu")},
     "Bold, italic and underline of script text, from style letters: \"Biu\" is bold only."},
    {"corfnd=",
     SetColour<&TextState::background, def::Background>,
     {Arg::Colour("colour").Optional("definitions line 18")},
     "The background colour."},
    {"cortxt=",
     SetColour<&TextState::textColour, def::TextColour>,
     {Arg::Colour("colour").Optional("definitions line 19")},
     "The text colour."},
    {"corlnk=",
     SetColour<&TextState::linkColour, def::LinkColour>,
     {Arg::Colour("colour").Optional("definitions line 20")},
     "The colour of links."},
    {"corvzk=",
     SetColour<&TextState::visitedColour, def::VisitedColour>,
     {Arg::Colour("colour").Optional("definitions line 21")},
     "The colour of visited links (and of the canvas links' underline)."},
    // Text position.
    {"postxt=",
     PosTxt,
     {Arg::Number("x").Or("0").Also("$"), Arg::Number("y").Or("0").Also("$")},
     "The text position on the canvas of mode 3; empty or \"$\" keeps a coordinate."},
    {"postxt",
     PosTxt,
     {Arg::Number("x").Or("0").Also("$"), Arg::Number("y").Or("0").Also("$")},
     "The same as postxt=."},
    {"lnfeed=",
     LnFeed,
     {Arg::Number("pixels").Or("0")},
     "Mode 3: moves the text position down (10 pixels when empty); the canvas grows to reach "
     "it."},
    // Boxes and surfaces.
    {"boxtexto=",
     BoxTexto,
     {Arg::LinkText("text"), Arg::Number("x").Or("0").Also("$"), Arg::Number("y").Or("0").Also("$"),
      Arg::Number("width").Or("canvas width"), Arg::Number("height").Or("canvas height"),
      Arg::Colour("colour").Optional(), Arg::Text("style").Optional("biu"),
      Arg::Colour("background").Optional(), Arg::Number("size").Or("font size")},
     "Draws a text box, with its link words \"@label|target|\", onto the canvas of mode 3; "
     "\"$\" as the text draws the collected script text."},
    {"btxt=",
     BoxTexto,
     {Arg::LinkText("text"), Arg::Number("x").Or("0").Also("$"), Arg::Number("y").Or("0").Also("$"),
      Arg::Number("width").Or("canvas width"), Arg::Number("height").Or("canvas height"),
      Arg::Colour("colour").Optional(), Arg::Text("style").Optional("biu"),
      Arg::Colour("background").Optional(), Arg::Number("size").Or("font size")},
     "The same as boxtexto=."},
    {"cleartxt", ClearTxt, {}, "Forgets the script text collected in mode 3."},
    {"clear$", ClearTxt, {}, "The same as cleartxt."},
    {"cleartela",
     ClearTela,
     {Arg::Colour("colour").Optional("background colour")},
     "Fills the picture screen's buffer with the colour and gives it the script text's font; "
     "the canvas is cleared too."},
    {"clearfunc",
     ClearFunc,
     {Arg::Colour("colour").Optional("background colour")},
     "Fills the command panel's buffer with the colour and gives it the script text's font."},
};

}  // namespace

// --- The text form of "display=" ---------------------------------------------

void DisplayText(Call& c) {
  Game& g = G(c);
  const TextState& ts = c.s.text;
  // The target is resolved from the second argument, with the text position passed as the origin.
  const DrawTarget t = ResolveDrawTarget(g.d, c.A(2), c.s.mode, QPoint(ts.x, ts.y));
  // An empty text or an unresolved target returns before any control code is converted or any
  // argument is checked.
  if (c.Empty(1) || !t) return;

  const std::string text = g.ConvertControlCodes(c.A(1));
  const int size = FontPointsOr(c, 5, ts.fontSize);
  const std::string colour = c.Empty(6) ? ts.textColour : c.A(6);
  const std::string style = c.Empty(7) ? "biu" : c.A(7);
  // A page target gets the raw size argument, not the size worked out from the font.
  if (t.IsPage()) return AddPageText(g, text, colour, c.A(5), style);

  // x and y are the surface's own, on the canvas too; only the width there
  // leaves out what lies left of the text position.
  const int x = CoordOr(c, 3, 0);
  const int y = CoordOr(c, 4, 0);
  // The width is counted from the target's origin. On a 640-wide canvas with origin x 100, it is
  // 540.
  const int surfaceWidth =
      ClampCoordinate(static_cast<long long>(SurfaceWidth(g, t.surface)) - t.origin.x());
  // The box converts the colour first: done here, a bad argument is named.
  if (!c.Empty(6)) ColourArg(c, 6);
  // The box is as high as its font size, and its width runs from x to the surface's edge. With x
  // 40 and a width of 540, the box is 500 wide.
  DrawTextBox(g, text, colour, style, ts.background, x, y, surfaceWidth - x, size, size, t.surface);
}

void RegisterTextCommands(Dispatch& d) { d.Register(kTextCommands); }

}  // namespace kv
