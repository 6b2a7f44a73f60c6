// The headless player's steps of the map and the rain: what the map page
// shows, dragging over a surface, clicks on the map and its marker, the
// rain's settings and its frames (the player's timers never fire).
#include <QPoint>
#include <algorithm>
#include <functional>
#include <sstream>

#include "engine/strings.h"
#include "screens/script_coords.h"
#include "tools/kvtool/player.h"
#include "world/map.h"
#include "world/pointer.h"
#include "world/rain.h"
#include "world/window_frame.h"

namespace kv {

namespace {

std::string OrDash(const std::string& text) { return text.empty() ? "-" : text; }

// What the pointer can press, move over and release on, with x, y in the
// control's own coordinates.
struct PointerTarget {
  const Control* control = nullptr;
  std::function<void(int, int)> press, move, release;
};

bool TargetOf(Player& p, const std::string& name, PointerTarget& t) {
  Game& g = p.game;
  Surface s;
  if (SurfaceOfKeyword(name, s)) {
    t.control = &ControlOf(g.d, s);
    if (s == Surface::Pan) {
      // The background drags the window, as the program's does.
      t.press = [&g](int x, int y) { WindowMousePress(g, true, x, y); };
      t.move = [&g](int x, int y) { WindowMouseMove(g, true, x, y); };
      t.release = [&g](int x, int y) { WindowMouseRelease(g, true, x, y); };
      return true;
    }
    t.press = [&g, s](int x, int y) {
      g.Act([&g, s, x, y] {
        MouseMove(g, s, x, y);
        MousePress(g, s, x, y);
      });
    };
    t.move = [&g, s](int x, int y) { g.Act([&g, s, x, y] { MouseMove(g, s, x, y); }); };
    t.release = [&g, s](int x, int y) { g.Act([&g, s, x, y] { MouseRelease(g, s, x, y); }); };
    return true;
  }
  if (name == "map") {
    t.control = &g.d.MapJog;
    t.press = [&g](int x, int y) { MapMousePress(g, x, y); };
    t.move = [&g](int x, int y) { MapMouseMove(g, x, y); };
    t.release = [&g](int, int) { MapMouseRelease(g); };
    return true;
  }
  if (name == "voce") {
    // The marker acts on a release over it, as a click.
    const Control* marker = &g.d.Voce;
    t.control = marker;
    t.press = t.move = [](int, int) {};
    t.release = [&g, marker](int x, int y) {
      if (x >= 0 && y >= 0 && x < marker->width && y < marker->height)
        g.Act([&g] { MarkerClick(g); });
    };
    return true;
  }
  return false;
}

// Where a control is on the screen now: the window's place and the
// control's within it (a child of a scroll box moves with the scroll).
QPoint ScreenOf(const Display& d, const Control& c) {
  return d.WindowPos(c) + QPoint(d.windowLeft, d.windowTop);
}

// "drag SURFACE X1 Y1 X2 Y2": press at X1, Y1, move across the screen by
// X2 - X1, Y2 - Y1 in steps of at most 10 pixels, release there. Each event
// is given in the control's coordinates as they stand at that moment.
void StepDrag(Player& p, const std::string& args, const std::string& line) {
  std::istringstream in(args);
  std::string name;
  int x1, y1, x2, y2;
  PointerTarget t;
  if (!(in >> name >> x1 >> y1 >> x2 >> y2) || !TargetOf(p, name, t)) return p.Unsupported(line);
  x1 = ScriptCoord(x1), y1 = ScriptCoord(y1), x2 = ScriptCoord(x2), y2 = ScriptCoord(y2);
  const Display& d = p.game.d;
  const QPoint start = ScreenOf(d, *t.control) + QPoint(x1, y1);
  const long long dx = x2 - x1, dy = y2 - y1;
  const long long steps = std::max(1LL, (std::max(std::llabs(dx), std::llabs(dy)) + 9) / 10);
  t.press(x1, y1);
  QPoint at(x1, y1);
  for (long long i = 1; i <= steps; ++i) {
    const QPoint screen =
        start + QPoint(static_cast<int>(dx * i / steps), static_cast<int>(dy * i / steps));
    at = screen - ScreenOf(d, *t.control);
    t.move(at.x(), at.y());
  }
  t.release(at.x(), at.y());
  p.app->window.Sync();
}

void StepMap(Player& p, const std::string&, const std::string&) {
  const Display& d = p.game.d;
  const MapState& m = p.game.map;
  const Control& box = d.Sbc1;
  p.Print("map: page " + std::string(d.Shown(box) ? "shown" : "hidden") + " scroll " +
          IntText(box.hScroll) + " " + IntText(box.vScroll) + " marker " +
          IntText(d.Voce.left - box.hScroll) + " " + IntText(d.Voce.top - box.vScroll) + " view " +
          OrDash(m.viewKeyword) + " " + IntText(m.viewLeft) + " " + IntText(m.viewTop) + " " +
          IntText(m.viewWidth) + " " + IntText(m.viewHeight) + " last " + IntText(m.lastX) + " " +
          IntText(m.lastY));
}

void StepRain(Player& p, const std::string&, const std::string&) {
  const RainState& r = p.game.rain;
  p.Print("rain: " + std::string(r.on ? "on" : "off") + " layer " + OrDash(r.layer) + " mask " +
          OrDash(r.mask) + " step " + IntText(r.step) + " interval " + IntText(r.interval));
}

// "frames N": the frames the rain timer would draw, at once.
void StepFrames(Player& p, const std::string& args, const std::string& line) {
  std::istringstream in(args);
  int n;
  if (!(in >> n) || n < 0) return p.Unsupported(line);
  for (int i = 0; i < n && RainFalling(p.game); ++i) RainFrame(p.game);
}

const StepEntry kMapSteps[] = {
    {"map", StepMap},
    {"drag", StepDrag},
    {"rain", StepRain},
    {"frames", StepFrames},
};

}  // namespace

StepTable MapSteps() { return kMapSteps; }

bool ClickMapSurface(Player& p, const std::string& name, int x, int y) {
  if (name != "map" && name != "voce") return false;
  PointerTarget t;
  TargetOf(p, name, t);
  t.press(x, y);
  t.release(x, y);
  p.app->window.Sync();
  return true;
}

}  // namespace kv
