// The map's commands: loading and building the map, its views on the
// surfaces, showing its page and setting the page's view.
#include <algorithm>

#include "screens/script_coords.h"
#include "world/definitions_layout.h"
#include "world/game.h"
#include "world/links.h"
#include "world/map.h"
#include "world/pictures.h"
#include "world/screen_modes.h"

namespace kv {

namespace {

int Coord(const Call& c, int i) { return ScriptCoord(c.IntOr(i, 0)); }

// "loadmap=" picture name, saved map file.
void LoadMap(Call& c) {
  Game& g = G(c);
  LoadPicture(g, c.A(1), g.d.MapJog);
  LoadSavedMap(g, c.A(2));
}

// "addmap=" left, top, piece picture name, saved map file.
void AddMap(Call& c) {
  Game& g = G(c);
  const int left = Coord(c, 1), top = Coord(c, 2);
  // A missing piece is logged and leaves GrpTmp as it was: that is drawn.
  LoadPicture(g, c.A(3), g.d.GrpTmp);
  Canvas& piece = g.d.GrpTmp.pic;
  if (!piece.Empty()) {
    piece.MakeOpaqueFormat();
    // Each piece says its own transparent colour in its bottom-left pixel.
    piece.transparentColour = piece.Pixel(0, piece.Height() - 1);
    piece.transparent = true;
  }
  // A place seen again brings its piece where it is already: the map is
  // left as it is (and so is its saved file).
  Canvas& map = g.d.MapJog.pic;
  if (map.DrawChanges(left, top, piece)) map.Draw(left, top, piece);
  SaveMap(g, c.A(4));
}

// "defpicmap=" surface, left, top, width, height.
void DefPicMap(Call& c) {
  MapState& m = G(c).map;
  m.viewKeyword = c.A(1);
  m.viewLeft = Coord(c, 2);
  m.viewTop = Coord(c, 3);
  m.viewWidth = ScriptSize(c.IntOr(4, 0));
  m.viewHeight = ScriptSize(c.IntOr(5, 0));
}

// Copies the part of `src`'s rectangle that lies on `src` into `onto` at the
// same offset from `at`; the rest of the rectangle is left as it is.
void CopyOnMap(Canvas& onto, QPoint at, const Canvas& src, const QRect& from) {
  const QRect part = from.intersected(QRect(0, 0, src.Width(), src.Height()));
  if (part.isEmpty()) return;
  onto.CopyRect(QRect(at + (part.topLeft() - from.topLeft()), part.size()), src, part);
}

// "picmap=" map x, map y: that part of the map in the map view, framed in
// black, and the view becomes a hotspot that opens the map page.
void PicMap(Call& c) {
  Game& g = G(c);
  MapState& m = g.map;
  m.lastX = c.Empty(1) ? m.lastX : Coord(c, 1);
  m.lastY = c.Empty(2) ? m.lastY : Coord(c, 2);
  // The view's keyword names a surface as it does in mode "1": "tel" is the
  // picture screen's buffer whatever the mode.
  const DrawTarget t = ResolveDrawTarget(g.d, m.viewKeyword, ScreenMode::Picture);
  if (!t) return;
  Canvas& onto = *t.canvas;
  const QRect view(m.viewLeft, m.viewTop, m.viewWidth, m.viewHeight);
  const QRect frame = view.adjusted(-1, -1, 1, 1);
  if (!onto.clearBrush) onto.FillRect(frame);
  onto.pen = kBlack;
  onto.FrameRect(frame);
  CopyOnMap(onto, view.topLeft(), g.d.MapJog.pic, QRect(QPoint(m.lastX, m.lastY), view.size()));
  AddHotspot(g, t.surface, "", "picFmap", view.left(), view.top(), view.width(), view.height(), 1,
             "", "");
}

// The player's place on the map is the marker's point as "posmap=" put it;
// the page is scrolled to show it in the middle, as far as the map reaches,
// and that becomes the page's view. Clicks are not shifted for it.
void CentreOnMarker(Game& g) {
  Display& d = g.d;
  MapState& m = g.map;
  const int px = ScriptCoord(m.markerLeft) + ScriptCoord(m.scrollX);
  const int py = ScriptCoord(m.markerTop) + ScriptCoord(m.scrollY);
  const int offsetX = (ScriptSize(d.Abok1.width) - d.Voce.width) / 2;
  const int offsetY = (ScriptSize(d.Abok1.height) - d.Voce.height) / 2;
  m.scrollX = std::clamp(px - offsetX, 0, MostMapScrollX(g));
  m.scrollY = std::clamp(py - offsetY, 0, MostMapScrollY(g));
  m.markerLeft = px - m.scrollX;
  m.markerTop = py - m.scrollY;
  ScrollMap(g, m.scrollX, m.scrollY);
  d.Voce.left = px;
  d.Voce.top = py;
}

void ShowMapOn(Game& g) {
  Display& d = g.d;
  d.Input.visible = false;
  d.Abok1.activePage = kPageMapa;
  d.Abok1.height = d.Sbc1.height;
  d.Abok1.width = d.Sbc1.width;
  g.DeliverPendingEvents();
  CentreOnMarker(g);
}

// Back to the page of the screen mode, laid out as a mode switch does.
void ShowMapOff(Game& g) {
  ShowModePage(g);
  LayModeScreenArea(g, DefsReader{g.s, ""});
}

// "showmap" and "showmap=": "on" or "off"; anything else does nothing.
void ShowMap(Call& c) {
  if (c.A(1) == "on")
    ShowMapOn(G(c));
  else if (c.A(1) == "off")
    ShowMapOff(G(c));
}

// "posmap=" marker left, marker top, horizontal and vertical scroll.
void PosMap(Call& c) {
  MapState& m = G(c).map;
  m.markerLeft = Coord(c, 1);
  m.markerTop = Coord(c, 2);
  m.scrollX = Coord(c, 3);
  m.scrollY = Coord(c, 4);
}

const Command kMapCommands[] = {
    {"loadmap=",
     LoadMap,
     {Arg::Picture("picture"), Arg::File("saved map")},
     "Loads the map picture, or the saved map instead when there is one."},
    {"addmap=",
     AddMap,
     {Arg::Number("left").Or("0"), Arg::Number("top").Or("0"), Arg::Picture("piece"),
      Arg::File("saved map")},
     "Draws a piece into the map at left, top and saves the map."},
    {"defpicmap=",
     DefPicMap,
     {Arg::Keyword("surface", "tel|fnc|pan"), Arg::Number("left").Or("0"),
      Arg::Number("top").Or("0"), Arg::Number("width").Or("0"), Arg::Number("height").Or("0")},
     "The map view: the rectangle of a surface that picmap= shows the map in."},
    {"picmap=",
     PicMap,
     {Arg::Number("x").Or("0"), Arg::Number("y").Or("0")},
     "Shows the map from x, y in the map view (an empty one keeps the last); a click on the "
     "view opens the map page."},
    {"showmap",
     ShowMap,
     {Arg::Keyword("switch", "on|off")},
     "Shows the map page (on) or goes back to the page of the screen mode (off)."},
    {"showmap=", ShowMap, {Arg::Keyword("switch", "on|off")}, "The same as showmap."},
    {"posmap=",
     PosMap,
     {Arg::Number("marker left").Or("0"), Arg::Number("marker top").Or("0"),
      Arg::Number("scroll x").Or("0"), Arg::Number("scroll y").Or("0")},
     "Where the player's marker and the scrolled map stand when the map page is shown."},
};

}  // namespace

void RegisterMapCommands(Dispatch& d) { d.Register(kMapCommands); }

}  // namespace kv
