#include "shell/map_pointer.h"

#include <QMouseEvent>

#include "shell/main_window.h"
#include "shell/widgets.h"
#include "world/game.h"
#include "world/map.h"

namespace kv {

void WireMapPointer(MainWindow& w, Game& g) {
  auto* map = dynamic_cast<PictureWidget*>(w.WidgetOf(g.d.MapJog.name));
  auto* marker = dynamic_cast<PictureWidget*>(w.WidgetOf(g.d.Voce.name));
  if (map) {
    // The map widget's game points are the map picture's: it sits at the
    // top left of the box's content and moves with the scroll.
    map->onPress = [&w, &g, map](QMouseEvent* e) {
      const QPoint at = map->GamePos(e);
      MapMousePress(g, at.x(), at.y());
      w.Sync();
    };
    map->onMove = [&g, map](QMouseEvent* e) {
      const QPoint at = map->GamePos(e);
      MapMouseMove(g, at.x(), at.y());
    };
    map->onRelease = [&w, &g](QMouseEvent*) {
      MapMouseRelease(g);
      w.Sync();
    };
  }
  if (marker) {
    // A click: the release over the marker. It starts a run, so it waits
    // for one in progress.
    marker->onRelease = [&w, &g, marker](QMouseEvent* e) {
      if (!marker->rect().contains(e->position().toPoint())) return;
      g.Act([&g] { MarkerClick(g); });
      w.Sync();
    };
  }
}

}  // namespace kv
