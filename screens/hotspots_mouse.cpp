// Pointer, press, release and wheel handling of the clickable surfaces.
#include <algorithm>

#include "engine/strings.h"
#include "screens/hotspots.h"
#include "screens/pictures.h"
#include "world/game.h"

namespace kv {

namespace {

HotRange RangeOf(HotSurface s) {
  switch (s) {
    case HotSurface::Tela: return kRangeTel;
    case HotSurface::TelCmd: return kRangeFnc;
    case HotSurface::Imp: return kRangePan;
    case HotSurface::Tela3: return kRangeMd3;
  }
  return kRangeTel;
}

Control& ControlOf(Game& g, HotSurface s) {
  switch (s) {
    case HotSurface::Tela: return g.d.Tela;
    case HotSurface::TelCmd: return g.d.TelCmd;
    case HotSurface::Imp: return g.d.Imp;
    case HotSurface::Tela3: return g.d.Tela3;
  }
  return g.d.Tela;
}

constexpr int kArrow = 0, kDrag = 1, kMultiDrag = 4;

int DefaultPointer(const Game& g, HotSurface s) {
  if (s == HotSurface::Imp) return kMultiDrag;
  if (s == HotSurface::Tela && !g.s.clickAnywhereScript.empty()) return kDrag;
  return kArrow;
}

QRect RectOf(const Hotspot& h) { return QRect(h.left, h.top, h.width, h.height); }

// Draws a picture file over a hotspot's rectangle, straight onto the
// surface's picture (the canvas goes through DrawPicture).
void DrawOverHotspot(Game& g, HotSurface s, const Hotspot& h, const std::string& picture) {
  Control& surface = ControlOf(g, s);
  if (s == HotSurface::Tela3) {
    DrawPicture(g, picture, h.left, h.top, h.width, h.height, surface);
    return;
  }
  LoadPicture(g, picture, g.d.BufShp);
  surface.pic.StretchDraw(RectOf(h), g.d.BufShp.pic);
}

void Press(Game& g, HotSurface s, const Hotspot& h) {
  if (!h.sound.empty()) g.PlaySoundFile(h.sound);
  if (!h.pressed.empty()) {
    // A text hotspot cannot be drawn back from a file, so keep what the
    // pressed picture covers for the release.
    Canvas& pic = ControlOf(g, s).pic;
    g.hot.underPressed = pic.Empty() ? QImage() : pic.image.copy(RectOf(h));
    DrawOverHotspot(g, s, h, h.pressed);
  }
  if (s != HotSurface::Tela3) g.DeliverPendingEvents();
}

bool IsWebAddress(const std::string& target) {
  return Contains(target, "http://") || Contains(target, "https://");
}

}  // namespace

int HotspotAt(const Game& g, HotSurface s, int x, int y) {
  const HotspotTable& t = g.hot;
  const HotRange r = RangeOf(s);
  int found = -1;
  // No early exit: where rectangles overlap, the highest slot wins.
  for (int i = HotspotTable::kFirst[r]; i <= HotspotTable::kLast[r]; ++i) {
    const Hotspot& h = t.entries[i];
    if (h.active && x >= h.left - t.offsetX && x <= h.left + h.width - t.offsetX &&
        y >= h.top - t.offsetY && y <= h.top + h.height - t.offsetY)
      found = i;
  }
  return found;
}

void MouseMove(Game& g, HotSurface s, int x, int y) {
  Control& surface = ControlOf(g, s);
  g.hot.current = HotspotAt(g, s, x, y);
  surface.cursor =
      g.hot.current < 0 ? DefaultPointer(g, s) : g.hot.entries[g.hot.current].cursor;
}

void MousePress(Game& g, HotSurface s, int x, int y) {
  // The hotspot under the press point, not one found before the last run
  // remade the table under a pointer that has not moved since.
  MouseMove(g, s, x, y);
  if (s == HotSurface::Tela && !g.s.clickAnywhereScript.empty()) {
    // A copy: the run empties the click-anywhere script as it starts.
    const std::string script = g.s.clickAnywhereScript;
    g.RunScript(script);
  }
  if (g.hot.current < 0) return;
  const Hotspot h = g.hot.entries[g.hot.current];
  // On the picture screen only a hotspot with a pressed picture reacts.
  if (s == HotSurface::Tela && h.pressed.empty()) return;
  Press(g, s, h);
}

void MouseRelease(Game& g, HotSurface s, int x, int y) {
  (void)x;
  (void)y;
  if (g.hot.current < 0) return;
  const Hotspot h = g.hot.entries[g.hot.current];
  if (!h.pressed.empty()) {
    if (IsPictureName(h.picture)) {
      DrawOverHotspot(g, s, h, h.picture);
    } else {
      Canvas& pic = ControlOf(g, s).pic;
      if (!g.hot.underPressed.isNull() && !pic.Empty()) {
        Canvas under;
        under.image = g.hot.underPressed;
        pic.Draw(h.left, h.top, under);
      }
    }
    g.hot.underPressed = QImage();
    if (s != HotSurface::Tela3) g.DeliverPendingEvents();
  }

  const std::string& target = h.target;
  if (target.empty()) return;
  if (target == "picFmap" && s != HotSurface::Tela3) {
    if (g.toggleMapPage) g.toggleMapPage();
  } else if (IsWebAddress(target)) {
    g.view()->OpenDocument(target, "");
  } else {
    if (s == HotSurface::Tela) g.DeliverPendingEvents();
    g.RunScript(target);
  }
}

bool MouseWheel(Game& g, int x, int y, int delta) {
  Control& box = g.d.Sbox2;
  if (!g.d.Shown(box)) return false;
  const QPoint at = g.d.WindowPos(box);
  if (x < at.x() || x > at.x() + box.width || y < at.y() || y > at.y() + box.height) return false;
  // The canvas scrolls no further than its own bottom edge.
  const Control& canvas = g.d.Tela3;
  const int bottom = canvas.top + std::max(canvas.height, canvas.pic.Height());
  const int most = std::max(0, bottom - box.height);
  box.vScroll = std::clamp(box.vScroll - delta, 0, most);
  g.view()->Sync();
  return true;
}

}  // namespace kv
