// The keyboard over the hotspots and the window's own buttons.
#include "world/hotspot_focus.h"

#include <algorithm>

#include "engine/executor.h"
#include "world/game.h"
#include "world/gamesession.h"
#include "world/links.h"
#include "world/map.h"
#include "world/objects.h"
#include "world/online.h"
#include "world/pointer.h"
#include "world/speech.h"
#include "world/window_frame.h"

namespace kv {

namespace {

// Window coordinates of a surface's top-left corner, the canvas counted as
// if it were not scrolled: the order must not change as it scrolls.
QPoint SurfacePos(const Display& d, const Control& c) {
  QPoint at = d.WindowPos(c);
  for (const Control* p = c.parent; p; p = p->parent)
    if (p->kind == ControlKind::ScrollBox) at += QPoint(p->hScroll, p->vScroll);
  return at;
}

// A point of the rectangle where the pointer hits the slot on its surface,
// inside the surface's frame; false when there is none.
bool HitPoint(const Game& g, Surface s, int slot, const QRect& r, QPoint& hit) {
  const Control& c = ControlOf(g.d, s);
  // Where the surface takes the pointer: its frame, or its picture's size
  // where the frame follows the picture.
  const QRect frame = c.autoSize && !c.pic.Empty() ? QRect(QPoint(0, 0), c.pic.image.size())
                                                   : QRect(0, 0, c.width, c.height);
  // The centre first, then a grid over the rectangle, edges included.
  const int steps = 4;
  for (int i = -1; i <= steps * steps + steps * 2; ++i) {
    QPoint p = r.center();
    if (i >= 0)
      p = QPoint(r.left() + static_cast<int>(static_cast<long long>(r.width()) * (i % (steps + 1)) /
                                             steps),
                 r.top() + static_cast<int>(static_cast<long long>(r.height()) * (i / (steps + 1)) /
                                            steps));
    if (frame.contains(p) && HotspotAt(g, s, p.x(), p.y()) == slot) {
      hit = p;
      return true;
    }
  }
  return false;
}

bool TabKey(const std::string& key) { return key == "Tab" || key == "Shift+Tab"; }
bool PressKey(const std::string& key) { return key == "Enter" || key == "Space"; }

// Tab starts from the command line; where the command line is hidden, from
// wherever the keyboard is but the web page, whose own Tab goes through its
// links.
bool TabStartsHere(const Game& g) {
  const Display& d = g.d;
  if (d.Shown(d.Input)) return d.focus == d.Input.name;
  return d.focus != d.WebB.name;
}

void MoveFocus(Game& g, bool back) {
  const std::vector<FocusStop> order = FocusOrder(g);
  HotspotFocus& f = g.keyFocus;
  int at = -1;
  for (size_t i = 0; i < order.size(); ++i)
    if (order[i].slot == f.slot) at = static_cast<int>(i);
  if (f.slot >= 0 && at < 0) {
    // The hotspot went away under the focus: start again from the edge.
    f.slot = -1;
  }
  const int n = static_cast<int>(order.size());
  int next;
  if (f.slot < 0)
    next = back ? n - 1 : 0;
  else
    next = back ? at - 1 : at + 1;
  if (next < 0 || next >= n) {
    LeaveHotspotFocus(g);
    return;
  }
  FocusHotspot(g, order[next].slot);
}

// Brings a canvas hotspot into the canvas box's view.
void ScrollIntoView(Game& g, const FocusStop& stop) {
  if (stop.surface != Surface::Md3) return;
  Control& box = g.d.Sbox2;
  const int top = g.d.Tela3.top + stop.rect.top();
  const int bottom = top + stop.rect.height();
  if (top < box.vScroll)
    box.vScroll = std::max(0, top);
  else if (bottom > box.vScroll + box.height)
    box.vScroll = std::max(0, bottom - box.height);
}

// The window's own buttons that answer Enter and Space.
struct KeyControl {
  const char* name;
  void (*press)(Game& g);
};

void OpeningPress(Game& g) { TelAberDblClick(g); }
void ExitPress(Game& g) {
  ExitButtonPress(g);
  ExitButtonRelease(g);
}
template <const char* Name>
void OpeningLink(Game& g) {
  OpeningLinkClick(g, Name);
}
constexpr char kImage1[] = "Image1", kImage3[] = "Image3", kImage4[] = "Image4",
               kImage5[] = "Image5";

const KeyControl kKeyControls[] = {
    {"Lg58", OpeningPress},
    {"TelAber", OpeningPress},
    {"btFim", ExitPress},
    {"Voce", MarkerClick},
    {"Image1", OpeningLink<kImage1>},
    {"Image3", OpeningLink<kImage3>},
    {"Image4", OpeningLink<kImage4>},
    {"Image5", OpeningLink<kImage5>},
};

// Enter or Space on one of the window's buttons; false when the keyboard
// is on none of them.
bool PressKeyControl(Game& g) {
  const std::string& on = g.d.focus;
  for (const KeyControl& k : kKeyControls)
    if (on == k.name) {
      g.Act([&g, press = k.press] { press(g); });
      return true;
    }
  for (const OptionControl& o : OptionControls())
    if (on == o.name) {
      g.Act([&g, o] {
        Control* c = g.d.Find(o.name);
        if (o.button && c) {
          OptionButtonPress(g, *c);
          OptionButtonRelease(g, *c);
        }
        o.click(g);
      });
      return true;
    }
  return false;
}

}  // namespace

Surface SurfaceOfSlot(int slot) {
  for (const SurfaceEntry& e : kSurfaceTable)
    if (slot >= e.firstSlot && slot <= e.lastSlot) return e.surface;
  return Surface::Md3;
}

std::vector<FocusStop> FocusOrder(const Game& g) {
  const Display& d = g.d;
  const HotspotTable& t = g.hot;
  struct Placed {
    FocusStop stop;
    QPoint at;  // in the window
  };
  std::vector<Placed> placed;
  for (const SurfaceEntry& e : kSurfaceTable) {
    const Control& c = ControlOf(d, e.surface);
    if (!d.Shown(c)) continue;
    const QPoint origin = SurfacePos(d, c);
    for (int slot = e.firstSlot; slot <= e.lastSlot; ++slot) {
      const Hotspot& h = t.entries[slot];
      if (!h.active) continue;
      FocusStop stop{slot, e.surface,
                     QRect(h.left - t.offsetX, h.top - t.offsetY, h.width, h.height), QPoint()};
      if (!HitPoint(g, e.surface, slot, stop.rect, stop.hit)) continue;
      placed.push_back({stop, origin + stop.rect.topLeft()});
    }
  }
  std::stable_sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) {
    if (a.at.y() != b.at.y()) return a.at.y() < b.at.y();
    return a.at.x() < b.at.x();
  });
  std::vector<FocusStop> order;
  order.reserve(placed.size());
  for (const Placed& p : placed) order.push_back(p.stop);
  return order;
}

std::string HotspotName(Game& g, int slot) {
  const Hotspot& h = g.hot.entries[slot];
  if (!h.picture.empty() && !IsPictureName(h.picture)) {
    // The text was converted when the link was made; a canvas keeps its line
    // breaks as "\xA7", which are pauses here too.
    std::string text = SpokenForm(h.picture);
    std::replace(text.begin(), text.end(), '\n', ' ');
    if (!text.empty()) return text;
  }
  const std::string& target = h.target;
  if (target == "picFmap") return "Mapa";
  try {
    const int object = FindObject(g, target);
    if (object >= 0 && !ObjectLine(g, object, obj::Name).empty())
      return ObjectLine(g, object, obj::Name);
    const std::string phrase = g.PhraseForScript(target);
    if (!phrase.empty()) return phrase;
  } catch (const std::exception&) {
    // An object table or a command table that cannot be read gives no
    // name; the target still names the hotspot.
  }
  return target;
}

bool PressFocusKey(Game& g, const std::string& key) {
  HotspotFocus& f = g.keyFocus;
  if (f.slot >= 0) {
    if (TabKey(key)) {
      g.Act([&g, back = key != "Tab"] { MoveFocus(g, back); });
      return true;
    }
    if (PressKey(key)) {
      g.Act([&g, slot = f.slot] { ClickHotspot(g, slot); });
      return true;
    }
    LeaveHotspotFocus(g);
    return false;
  }
  if (TabKey(key)) {
    if (!TabStartsHere(g) || FocusOrder(g).empty()) return false;
    g.keyFocus.returnTo = g.d.focus;
    g.Act([&g, back = key != "Tab"] { MoveFocus(g, back); });
    return true;
  }
  if (PressKey(key)) return PressKeyControl(g);
  return false;
}

void FocusHotspot(Game& g, int slot) {
  for (const FocusStop& stop : FocusOrder(g)) {
    if (stop.slot != slot) continue;
    if (g.keyFocus.slot < 0 && g.keyFocus.returnTo.empty()) g.keyFocus.returnTo = g.d.focus;
    g.keyFocus.slot = slot;
    g.d.focus = ControlOf(g.d, stop.surface).name;
    ScrollIntoView(g, stop);
    g.view()->Sync();
    SayNow(g, HotspotName(g, slot));
    return;
  }
}

void LeaveHotspotFocus(Game& g) {
  HotspotFocus& f = g.keyFocus;
  if (f.slot < 0) return;
  f.slot = -1;
  Display& d = g.d;
  if (d.Shown(d.Input))
    d.focus = d.Input.name;
  else
    d.focus = f.returnTo;
  f.returnTo.clear();
  g.view()->Sync();
}

void ClickHotspot(Game& g, int slot) {
  for (const FocusStop& stop : FocusOrder(g)) {
    if (stop.slot != slot) continue;
    const int x = stop.hit.x(), y = stop.hit.y();
    MouseMove(g, stop.surface, x, y);
    MousePress(g, stop.surface, x, y);
    MouseRelease(g, stop.surface, x, y);
    break;
  }
  // A click that took the hotspot away (its run remade the table) has
  // taken the keyboard back already; one that left it stays on it.
  if (g.keyFocus.slot != slot) return;
  for (const FocusStop& stop : FocusOrder(g))
    if (stop.slot == slot) return;
  LeaveHotspotFocus(g);
}

}  // namespace kv
