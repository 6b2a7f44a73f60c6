// Pointer, press, release and wheel handling of the clickable surfaces.
#include <algorithm>

#include "engine/strings.h"
#include "world/game.h"
#include "world/links.h"
#include "world/map.h"
#include "world/pictures.h"
#include "world/pointer.h"
#include "world/session_record.h"
#include "world/undo.h"
#include "world/web_address.h"

namespace kv {

namespace {

constexpr int kArrow = 0, kDrag = 1, kMultiDrag = 4;

int DefaultPointer(const Game& g, Surface s) {
  if (s == Surface::Pan) return kMultiDrag;
  if (s == Surface::Tel && !g.s.clickAnywhereScript.empty()) return kDrag;
  return kArrow;
}

QRect RectOf(const Hotspot& h) { return QRect(h.left, h.top, h.width, h.height); }

// Draws a picture file over a hotspot's rectangle, straight onto the
// surface's picture (the canvas goes through DrawPicture).
void DrawOverHotspot(Game& g, Surface s, const Hotspot& h, const std::string& picture) {
  Control& surface = ControlOf(g.d, s);
  if (s == Surface::Md3) {
    DrawPicture(g, picture, h.left, h.top, h.width, h.height, surface, surface.pic);
    return;
  }
  LoadPicture(g, picture, g.d.BufShp);
  surface.pic.StretchDraw(RectOf(h), g.d.BufShp.pic);
}

void Press(Game& g, Surface s, const Hotspot& h) {
  if (!h.sound.empty()) g.PlaySoundFile(h.sound);
  if (!h.pressed.empty()) {
    // A text hotspot cannot be drawn back from a file, so keep what the
    // pressed picture covers for the release.
    Canvas& pic = ControlOf(g.d, s).pic;
    g.hot.underPressed = pic.Empty() ? QImage() : pic.image.copy(RectOf(h));
    DrawOverHotspot(g, s, h, h.pressed);
  }
  if (s != Surface::Md3) g.DeliverPendingEvents();
}

// Where a surface's top-left corner is on the screen now.
QPoint ScreenOf(const Game& g, Surface s) {
  return g.d.WindowPos(ControlOf(g.d, s)) + QPoint(g.d.windowLeft, g.d.windowTop);
}

}  // namespace

int HotspotAt(const Game& g, Surface s, int x, int y) {
  const HotspotTable& t = g.hot;
  int found = -1;
  // No early exit: where rectangles overlap, the highest slot wins.
  for (int i = EntryOf(s).firstSlot; i <= EntryOf(s).lastSlot; ++i) {
    const Hotspot& h = t.entries[i];
    // In 64 bits: a hotspot may lie anywhere a script put it.
    const long long left = static_cast<long long>(h.left) - t.offsetX;
    const long long top = static_cast<long long>(h.top) - t.offsetY;
    if (h.active && x >= left && x <= left + h.width && y >= top && y <= top + h.height) found = i;
  }
  return found;
}

void MouseMove(Game& g, Surface s, int x, int y) {
  Control& surface = ControlOf(g.d, s);
  g.hot.current = HotspotAt(g, s, x, y);
  surface.cursor = g.hot.current < 0 ? DefaultPointer(g, s) : g.hot.entries[g.hot.current].cursor;
}

void MousePress(Game& g, Surface s, int x, int y) {
  BeginPlayerAction(g);
  const QPoint at = ScreenOf(g, s);
  RecordPress(g, EntryOf(s).keyword, x, y, at.x(), at.y());
  // The hotspot under the press point, not one found before the last run
  // remade the table under a pointer that has not moved since.
  MouseMove(g, s, x, y);
  if (s == Surface::Tel && !g.s.clickAnywhereScript.empty()) {
    // A copy: the run empties the click-anywhere script as it starts.
    const std::string script = g.s.clickAnywhereScript;
    g.RunScript(script);
  }
  if (g.hot.current < 0) return;
  const Hotspot h = g.hot.entries[g.hot.current];
  // On the picture screen only a hotspot with a pressed picture reacts.
  if (s == Surface::Tel && h.pressed.empty()) return;
  Press(g, s, h);
}

void MouseRelease(Game& g, Surface s, int x, int y) {
  const QPoint at = ScreenOf(g, s);
  RecordRelease(g, x, y, at.x(), at.y());
  if (g.hot.current < 0) return;
  const Hotspot h = g.hot.entries[g.hot.current];
  if (!h.pressed.empty()) {
    if (IsPictureName(h.picture)) {
      DrawOverHotspot(g, s, h, h.picture);
    } else {
      Canvas& pic = ControlOf(g.d, s).pic;
      if (!g.hot.underPressed.isNull() && !pic.Empty()) {
        Canvas under;
        under.image = g.hot.underPressed;
        pic.Draw(h.left, h.top, under);
      }
    }
    g.hot.underPressed = QImage();
    if (s != Surface::Md3) g.DeliverPendingEvents();
  }

  const std::string& target = h.target;
  if (target.empty()) return;
  if (target == "picFmap" && s != Surface::Md3) {
    ToggleMapPage(g);
  } else if (NamesWebAddress(target)) {
    // Only a real web address reaches the desktop.
    OpenWebAddress(g, target);
  } else {
    if (s == Surface::Tel) g.DeliverPendingEvents();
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
