#include "shell/window_shell.h"

#include <QMouseEvent>

#include "shell/main_window.h"
#include "shell/widgets.h"
#include "world/game.h"
#include "world/window_frame.h"

namespace kv {

namespace {

QPoint At(QMouseEvent* e) { return e->position().toPoint(); }

// Runs `wire` on the picture widget of `c` once it is built.
void OnPicture(MainWindow& w, const Control& c, std::function<void(PictureWidget*)> wire) {
  w.OnWidget(c, [wire = std::move(wire)](QWidget* widget) {
    if (auto* pic = dynamic_cast<PictureWidget*>(widget)) wire(pic);
  });
}

// The background and the opening picture share one set of handlers: both
// drag the window; the background also reaches its hotspots.
void WireDrag(MainWindow& w, Game& g, const Control& c, bool onImp) {
  OnPicture(w, c, [&w, &g, onImp](PictureWidget* pic) {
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
  });
}

}  // namespace

void WireWindowShell(MainWindow& w, Game& g) {
  Display& d = g.d;
  WireDrag(w, g, d.Imp, true);
  WireDrag(w, g, d.TelAber, false);
  OnPicture(w, d.btFim, [&g](PictureWidget* exit) {
    exit->onPress = [&g](QMouseEvent*) { ExitButtonPress(g); };
    exit->onRelease = [&g](QMouseEvent*) { ExitButtonRelease(g); };
  });
  for (Control* c : {&d.Image1, &d.Image3, &d.Image4, &d.Image5}) {
    OnPicture(w, *c, [&g, name = c->name](PictureWidget* pic) {
      pic->onRelease = [&g, pic, name](QMouseEvent* e) {
        if (pic->rect().contains(At(e))) OpeningLinkClick(g, name);
      };
    });
  }
}

}  // namespace kv
