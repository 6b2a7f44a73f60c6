// The commands that turn objects into text and pictures: the sentence of
// "lstobj=", "showobj=", the clickable grid of "dispobj=" and "listaobjetos".
#include "engine/errors.h"
#include "screens/colours.h"
#include "screens/limits.h"
#include "world/game.h"
#include "world/links.h"
#include "world/objects.h"
#include "world/pictures.h"
#include "world/screen_modes.h"
#include "world/text.h"
#include "world/webpage.h"

namespace kv {

std::string ObjectSentence(const Lines& items) {
  std::string out;
  for (size_t k = items.size(); k >= 1; --k) {
    out += items[k - 1];
    out += k == 1 ? "." : k == 2 ? " e " : ", ";
  }
  return out;
}

namespace {

int ObjectCount(const Game& g) { return static_cast<int>(g.s.objs.size()); }

void ListAt(Call& c, bool links) {
  Game& g = G(c);
  const std::string place = c.A(1) == "loc" ? g.s.posic : c.A(1);
  Lines items;
  for (int i = 0; i < ObjectCount(g); ++i) {
    if (ObjectLine(g, i, obj::Location) != place) continue;
    const std::string& dsc = ObjectLine(g, i, obj::Description);
    items.push_back(links ? ObjectLinkText(ObjectLine(g, i, obj::Key), dsc) : dsc);
  }
  c.Reg(c.RegIndex(2, true)) = ObjectSentence(items);
}

// Adds a line to the message box, as a list of lines would.
void AddMsgLine(Game& g, const std::string& line) {
  std::string& t = g.d.Msg.text;
  if (!t.empty() && !EndsWith(t, "\r\n") && !EndsWith(t, "\n")) t += "\r\n";
  t += line + "\r\n";
}

// The object's title on the picture-screen buffer, clipped to its box, in
// the font size plus the change and the colour of argument 9.
void DrawTitleOnScreen(Game& g, const std::string& name, int x, int y, int w, int h, int sizeChange,
                       const Call& c) {
  Canvas& buf = g.d.BufTela;
  buf.font.size = ClampFontPoints(static_cast<long long>(g.s.text.fontSize) + sizeChange);
  buf.font.colour = ColourArg(c, 9);
  const QRect box = QRect(x, y, w, h).intersected(QRect(0, 0, buf.Width(), buf.Height()));
  if (!box.isEmpty()) {
    // Drawn on a copy of the box, so nothing outside it changes.
    Canvas part;
    part.image = buf.image.copy(box);
    part.brush = buf.brush;
    part.clearBrush = buf.clearBrush;
    part.font = buf.font;
    part.TextOut(x - box.x(), y - box.y(), name);
    buf.CopyRect(box, part, QRect(0, 0, box.width(), box.height()));
  }
  buf.font.size = g.s.text.fontSize;
  buf.font.colour = TextColour(g.s.text);
}

}  // namespace

void ListObjects(Call& c) { ListAt(c, false); }
void ListObjectLinks(Call& c) { ListAt(c, true); }

// "showobj=": key, part, target, x, y, width, height, size change, colour.
void ShowObject(Call& c) {
  Game& g = G(c);
  int i = FindObject(g, c.A(1));
  if (i < 0) return;
  const std::string& part = c.A(2);
  const std::string& target = c.A(3);
  auto text = [&](int line) { return g.ConvertControlCodes(ObjectLine(g, i, line)); };

  switch (g.s.mode) {
    case ScreenMode::FullText:
      if (part == "tit")
        Typewrite(g, text(obj::Name) + "\r\n");
      else if (part == "dsc")
        Typewrite(g, text(obj::Description) + "\r\n");
      return;
    case ScreenMode::Picture: {
      const int x = CoordOr(c, 4, 0), y = CoordOr(c, 5, 0);
      const DrawTarget t = ResolveDrawTarget(g.d, target, g.s.mode);
      if (part == "tit") {
        // The name goes to the message box, or onto the picture screen or
        // the panel; the window background takes no name.
        if (target == "msg") {
          AddMsgLine(g, text(obj::Name));
        } else if (t && t.surface == Surface::Tel) {
          DrawTitleOnScreen(g, text(obj::Name), x, y, CoordOr(c, 6, t.canvas->Width()),
                            CoordOr(c, 7, t.canvas->Height()), FontPointsOr(c, 8, 0), c);
        } else if (t && t.surface == Surface::Fnc) {
          t.canvas->TextOut(x, y, text(obj::Name));
        }
      } else if (part == "dsc") {
        AddMsgLine(g, text(obj::Description));
      } else if (part == "shp") {
        LoadPicture(g, ObjectLine(g, i, obj::Picture), g.d.BufShp);
        if (t)
          t.canvas->StretchDraw(QRect(x, y, CoordOr(c, 6, 180), CoordOr(c, 7, 180)),
                                g.d.BufShp.pic);
      }
      return;
    }
    case ScreenMode::WebPage:
      if (part == "tit") {
        AddPageObjectTitle(g, c.A(9), text(obj::Name));
      } else if (part == "dsc") {
        AddPageObjectDescription(g, text(obj::Description));
      } else if (part == "shp") {
        AddPageObjectPicture(g, ObjectLine(g, i, obj::Picture), c.IntOr(6, 180), c.IntOr(7, 180),
                             c.A(4));
      }
      return;
    case ScreenMode::Canvas:
    case ScreenMode::NoPage:
      return;
  }
}

// "dispobj=": place, target, left, top, width, height, columns.
// Columns below 1 count as one column: the picture size is the width divided
// by the columns, and a grid needs at least one of them.
void DisplayObjects(Call& c) {
  Game& g = G(c);
  Display& d = g.d;
  const std::string place = c.A(1) == "loc" ? g.s.posic : c.A(1);
  const std::string target = c.Empty(2) ? "fnc" : c.A(2);
  const int left = CoordOr(c, 3, 0), top = CoordOr(c, 4, 0);
  const int width = CoordOr(c, 5, d.BufFunc.Width()), height = CoordOr(c, 6, d.BufFunc.Height());
  const int columns = std::max(1, CoordOr(c, 7, 5));
  const int size = width / columns;
  // The grid reads "tel" as the picture screen's buffer in every mode but
  // the full-text page (nothing) and the web page (a block of the page).
  const ScreenMode mode = g.s.mode;
  const bool ownPage = mode == ScreenMode::FullText || mode == ScreenMode::WebPage;
  const DrawTarget t = ResolveDrawTarget(d, target, ownPage ? mode : ScreenMode::Picture);
  if (t.kind == DrawTarget::Kind::NoScreen) return;

  if (t.IsPage()) {
    AddPageObjectGridStart(g, width, height, top, left);
    int inRow = 0, row = 0;
    for (int i = 0; i < ObjectCount(g) && row < height; ++i) {
      if (ObjectLine(g, i, obj::Location) != place) continue;
      AddPageObjectGridPicture(g, ObjectLine(g, i, obj::Key), ObjectLine(g, i, obj::Picture), size);
      g.s.objtsClk.push_back(g.s.objs[i]);
      if (++inRow == columns) {
        AddPageObjectGridRowEnd(g);
        inRow = 0;
        row += size;
      }
    }
    AddPageObjectGridEnd(g);
    return;
  }

  // An unknown target still loads every picture, drawing none.
  int col = 0, row = 0;
  for (int i = 0; i < ObjectCount(g) && row < height; ++i) {
    if (ObjectLine(g, i, obj::Location) != place) continue;
    Control picture;
    picture.width = picture.height = size;
    LoadPicture(g, ObjectLine(g, i, obj::Picture), picture);
    // Magenta stays out, as with every picture drawn from a file.
    picture.pic.transparent = true;
    picture.pic.transparentColour = kMagenta;
    if (t) {
      const QRect r(left + col, top + row, size, size);
      t.canvas->StretchDraw(r, picture.pic);
      AddHotspot(g, t.surface, "", ObjectLine(g, i, obj::Key), r.x(), r.y(), size, size, 1, "", "");
    }
    col += size;
    if (col >= size * columns) {
      col = 0;
      row += size;
    }
  }
}

// "listaobjetos": the names of the first twelve objects here or carried.
void ClickableObjects(Call& c) {
  Game& g = G(c);
  if (g.s.mode == ScreenMode::FullText) return;
  std::string place;
  if (c.A(1) == "loc")
    place = g.s.posic;
  else if (c.A(1) == "jog")
    place = "jog";
  else
    return;
  g.s.objtsClk.clear();
  for (int i = 0; i < ObjectCount(g) && g.s.objtsClk.size() < 12; ++i) {
    if (ObjectLine(g, i, obj::Location) != place) continue;
    g.s.objtsClk.push_back(g.s.objs[i]);
    Control picture;
    picture.width = picture.height = 80;
    LoadPicture(g, ObjectLine(g, i, obj::Picture), picture);
  }
}

}  // namespace kv
