// DrawTextBox: word wrapping, forced breaks, inline links and the growth of
// the mode-3 canvas.
#include <algorithm>
#include <vector>

#include "engine/executor.h"
#include "screens/colours.h"
#include "screens/limits.h"
#include "world/game.h"
#include "world/screen_modes.h"
#include "world/text.h"

namespace kv {

namespace {

// Where a surface measures its text and where the words are drawn: the
// picture screen and the command panel measure on their control's canvas
// but draw into their off-screen buffers.
struct SurfaceTarget {
  Canvas& measure;
  Canvas& draw;
  Surface range;
  bool canvas3;
};

SurfaceTarget TargetOf(Display& d, Surface surface) {
  const DrawTarget t = TargetOfSurface(d, surface);
  return {t.control->pic, *t.canvas, surface, surface == Surface::Md3};
}

bool IsLinkStart(const std::string& text, size_t at) {
  return text[at] == '@' && text.find('|', at) != std::string::npos;
}

// Cuts a text into words. A link word is "@label|target" (the closing bar
// is dropped); a leading "§" is a word of its own; any other word runs up
// to and including its first blank, so a link's label may hold blanks.
std::vector<std::string> CutWords(const std::string& text) {
  std::vector<std::string> words;
  const size_t n = text.size();
  size_t i = 0;
  while (i < n) {
    if (IsLinkStart(text, i)) {
      size_t bar1 = text.find('|', i);
      size_t bar2 = text.find('|', bar1 + 1);
      size_t end = bar2 == std::string::npos ? bar1 + 1 : bar2;
      words.push_back(text.substr(i, end - i));
      i = end + (bar2 == std::string::npos ? 0 : 1);
      continue;
    }
    while (i < n && text[i] == kSection) {
      words.emplace_back(1, kSection);
      ++i;
    }
    if (i >= n) break;
    size_t blank = text.find(' ', i);
    size_t end = blank == std::string::npos ? n : blank + 1;
    words.push_back(text.substr(i, end - i));
    i = end;
  }
  return words;
}

}  // namespace

int SurfaceWidth(Game& g, Surface surface) {
  switch (surface) {
    case Surface::Tel:
      return g.d.BufTela.Width();
    case Surface::Fnc:
      return g.d.BufFunc.Width();
    case Surface::Pan:
      return g.d.Imp.width;
    case Surface::Md3:
      break;
  }
  return g.d.TelMod3.width;
}

int SurfaceHeight(Game& g, Surface surface) {
  switch (surface) {
    case Surface::Tel:
      return g.d.BufTela.Height();
    case Surface::Fnc:
      return g.d.BufFunc.Height();
    case Surface::Pan:
      return g.d.Imp.height;
    case Surface::Md3:
      break;
  }
  return g.d.TelMod3.height;
}

void GrowCanvas(Game& g, long long height, QRgb fill) {
  Control& frame = g.d.TelMod3;
  Canvas& pic = frame.pic;
  const int picHeight = pic.Empty() ? 0 : pic.Height();
  const int oldHeight = std::min(frame.height, picHeight);
  const int width = pic.Empty() ? frame.width : pic.Width();
  // Refused before anything changes: the frame keeps the height it had.
  CheckSurfaceSize(width, height);
  frame.height = static_cast<int>(height);
  // The rows new to the canvas take the colour, not the picture's white,
  // and so do the rows the picture had below its frame.
  pic.SetSize(width, frame.height, fill);
  const int refill = std::min(picHeight, frame.height) - oldHeight;
  if (refill <= 0) return;
  const QRgb saved = pic.brush;
  pic.brush = fill;
  pic.FillRect(QRect(0, oldHeight, width, refill));
  pic.brush = saved;
}

void DrawTextBox(Game& g, std::string text, std::string colour, std::string style,
                 std::string background, int x, int y, int w, int h, int size, Surface surface) {
  GameSession& s = g.s;
  TextState& ts = s.text;
  // Every number is held to what a surface can hold before it is used; the
  // offsets below grow with the words, so they are counted in 64 bits.
  x = ClampCoordinate(x);
  y = ClampCoordinate(y);
  w = ClampCoordinate(w);
  h = ClampCoordinate(h);
  size = ClampFontPoints(size);

  if (text.empty()) text = "Sem texto.";
  if (text == "$") text = JoinCrLf(s.memo3);
  text = Trim(text);

  SurfaceTarget t = TargetOf(g.d, surface);
  if (x == -1) x = ClampCoordinate(ts.x);
  if (y == -1) y = ClampCoordinate(ts.y);
  if (w == 0) w = ClampCoordinate(static_cast<long long>(SurfaceWidth(g, surface)) - x);
  if (h == 0) h = ClampCoordinate(static_cast<long long>(SurfaceHeight(g, surface)) - y);
  if (size == 0) size = ClampFontPoints(ts.fontSize);
  if (colour.empty()) colour = ts.textColour;
  if (background == "0") background = ts.background;
  if (style.empty()) style = "biu";

  const QRgb boxColour = ColourFromText(colour);
  // The background paints nothing, but an unreadable one still ends the run.
  ColourFromText(background);

  auto canvasBottom = [&g] { return static_cast<long long>(g.d.TelMod3.height); };
  auto grow = [&g, &ts](long long height) { GrowCanvas(g, height, BackgroundColour(ts)); };
  if (t.canvas3 && static_cast<long long>(y) + h > canvasBottom())
    grow(static_cast<long long>(y) + h);

  const FontSpec savedFont = t.measure.font;
  const QRgb savedBrush = t.measure.brush;
  const bool savedClear = t.measure.clearBrush;
  const bool savedDrawClear = t.draw.clearBrush;
  const QRgb savedPen = t.draw.pen;

  FontSpec font = PlainTextFont(ts, boxColour);
  font.size = size;
  ApplyStyleLetters(font, style);
  // Both buffers take the box font whatever the surface, so that widths
  // measured on a surface match what is drawn into its buffer.
  t.measure.font = font;
  g.d.BufTela.font = font;
  g.d.BufFunc.font = font;
  t.draw.font = font;
  t.draw.clearBrush = true;

  const int lh = size + size / 2;
  // First the words are laid out and the canvas's growth is worked out as
  // the word-by-word algorithm grows it; then the canvas grows once, and
  // each word is drawn clipped to the height the canvas had when its turn
  // came, which gives the same pixels as growing it line by line.
  struct Placed {
    std::string word;  // as drawn: a link word's label
    std::string target;
    bool link = false;
    long long xo = 0, yo = 0;
    long long bottom = 0;  // the canvas's height when the word is drawn
  };
  std::vector<Placed> placed;
  long long xo = 0, yo = 0;
  long long height = canvasBottom();
  long long tooLarge = -1;      // a growth beyond any surface, and where
  bool tooLargeAtDraw = false;  // after the word's link was registered
  const Canvas& canvas = g.d.TelMod3.pic;
  const int canvasWidth = canvas.Empty() ? g.d.TelMod3.width : canvas.Width();
  auto growTo = [&](long long newHeight) {
    if (SurfaceSizeAllowed(canvasWidth, newHeight))
      height = newHeight;
    else
      tooLarge = newHeight;
    return tooLarge < 0;
  };
  std::string said;  // the words as they are read: a link word by its label
  for (std::string& word : CutWords(text)) {
    const size_t labelEnd = word[0] == '@' ? word.find('|') : std::string::npos;
    said += labelEnd == std::string::npos ? word : word.substr(1, labelEnd - 1);
    if (xo + t.measure.TextWidth(word) > w) {
      xo = 0;
      yo += lh;
      if (t.canvas3 && y + yo > height && !growTo(y + yo)) break;
    }
    if (word.size() == 1 && word[0] == kSection && t.canvas3) {
      if (y + yo + lh > height && !growTo(height + lh)) break;
      yo += lh;
      xo = 0;
      continue;
    }
    Placed p;
    p.link = word[0] == '@' && word.find('|') != std::string::npos;
    if (p.link) {
      size_t bar = word.find('|');
      p.target = word.substr(bar + 1);
      word = word.substr(1, bar - 1);
    }
    p.word = std::move(word);
    p.xo = xo;
    p.yo = yo;
    if (t.canvas3 && y + yo + lh > height && !growTo(height + lh + 10)) {
      tooLargeAtDraw = true;
      placed.push_back(std::move(p));
      break;
    }
    p.bottom = height;
    xo += t.measure.TextWidth(p.word);
    placed.push_back(std::move(p));
  }
  if (t.canvas3 && height > canvasBottom()) grow(height);

  const int surfaceBottom = kMaxCoordinate;
  for (size_t i = 0; i < placed.size(); ++i) {
    const Placed& p = placed[i];
    const int left = ClampCoordinate(x + p.xo), top = ClampCoordinate(y + p.yo);
    if (p.link) {
      Hotspot spot;
      spot.left = left;
      spot.top = top;
      spot.width = t.measure.TextWidth(p.word);
      spot.height = t.measure.TextHeight(p.word);
      spot.cursor = 1;
      spot.picture = p.word;
      spot.target = p.target;
      g.hot.Add(t.range, spot);
      t.draw.font.colour = ColourFromText(ts.linkColour);
    }
    if (tooLargeAtDraw && i + 1 == placed.size()) break;
    const int bottom = t.canvas3 ? static_cast<int>(p.bottom) : surfaceBottom;
    t.draw.TextOut(left, top, p.word, bottom);
    if (p.link) {
      const int width = t.measure.TextWidth(p.word);
      const int under = ClampCoordinate(y + p.yo + lh);
      t.draw.pen = ColourFromText(ts.visitedColour);
      t.draw.Line(left, under, ClampCoordinate(x + p.xo + width), under, bottom);
      t.draw.font.colour = boxColour;
    }
  }
  // The growth that no surface can take fails here, after what came before it.
  if (tooLarge >= 0) CheckSurfaceSize(canvasWidth, tooLarge);

  ts.y = ClampCoordinate(y + yo + lh);
  NoteTextBox(g, surface, x, y, std::move(said));
  t.measure.font = savedFont;
  t.measure.brush = savedBrush;
  t.measure.clearBrush = savedClear;
  t.draw.clearBrush = savedDrawClear;
  t.draw.pen = savedPen;
}

}  // namespace kv
