#include "shell/window_shell.h"

#include <QMouseEvent>

#include "shell/main_window.h"
#include "shell/widgets.h"
#include "world/game.h"
#include "world/window_frame.h"

namespace kv {

namespace {
PictureWidget* Picture(MainWindow& w, const Control& c) {
  return dynamic_cast<PictureWidget*>(w.WidgetOf(c.name));
}

QPoint At(QMouseEvent* e) { return e->position().toPoint(); }

// The background and the opening picture share one set of handlers: both
// drag the window; the background also reaches its hotspots.
void WireDrag(MainWindow& w, Game& g, PictureWidget* pic, bool onImp) {
  if (!pic) return;
  // Points in game pixels: the window moves by whole game pixels.
  pic->onPress = [&w, &g, onImp, pic](QMouseEvent* e) {
    const QPoint at = pic->GamePos(e);
    WindowMousePress(g, onImp, at.x(), at.y());
    w.Sync();
  };
  pic->onMove = [&w, &g, onImp, pic](QMouseEvent* e) {
    const QPoint at = pic->GamePos(e);
    WindowMouseMove(g, onImp, at.x(), at.y());
    w.Sync();
  };
  pic->onRelease = [&w, &g, onImp, pic](QMouseEvent* e) {
    const QPoint at = pic->GamePos(e);
    WindowMouseRelease(g, onImp, at.x(), at.y());
    w.Sync();
  };
}
}  // namespace

void WireWindowShell(MainWindow& w, Game& g) {
  Display& d = g.d;
  WireDrag(w, g, Picture(w, d.Imp), true);
  WireDrag(w, g, Picture(w, d.TelAber), false);

  if (PictureWidget* exit = Picture(w, d.btFim)) {
    exit->onPress = [&g](QMouseEvent*) { ExitButtonPress(g); };
    exit->onRelease = [&g](QMouseEvent*) { ExitButtonRelease(g); };
  }
  for (Control* c : {&d.Image1, &d.Image3, &d.Image4, &d.Image5}) {
    PictureWidget* pic = Picture(w, *c);
    if (!pic) continue;
    const std::string name = c->name;
    pic->onRelease = [&g, pic, name](QMouseEvent* e) {
      if (pic->rect().contains(At(e))) OpeningLinkClick(g, name);
    };
  }
}

}  // namespace kv
