/*
 * Gives each options-page control that exists in the game its mouse handlers once its widget is
 * made. Only picture widgets are wired. A press on a button control and every release run the
 * game's option handlers inside Game::Act, and the window is synced after each.
 */
#include "shell/options_widgets.h"

#include <QMouseEvent>

#include "shell/main_window.h"
#include "shell/widgets.h"
#include "world/game.h"
#include "world/online.h"

namespace kv {

void WireOptionsPage(MainWindow& w, Game& g) {
  for (const OptionControl& oc : OptionControls()) {
    Control* c = g.d.Find(oc.name);
    if (!c) continue;
    // Copied, because the handlers keep it after this loop iteration ends.
    const OptionControl option = oc;
    w.OnWidget(*c, [&w, &g, c, option](QWidget* widget) {
      auto* pic = dynamic_cast<PictureWidget*>(widget);
      if (!pic) return;
      if (option.button) {
        pic->onPress = [&w, &g, c](QMouseEvent*) {
          g.Act([&g, c] { OptionButtonPress(g, *c); });
          w.Sync();
        };
      }
      // A click is a release over the control, as with any button.
      pic->onRelease = [&w, &g, c, pic, option](QMouseEvent* e) {
        // Taken from the event at once. A release outside the control still lets a button spring
        // back, but it clicks nothing.
        const bool inside = pic->rect().contains(e->position().toPoint());
        g.Act([&g, c, option, inside] {
          if (option.button) OptionButtonRelease(g, *c);
          if (inside) ClickOption(g, option);
        });
        w.Sync();
      };
    });
  }
}

}  // namespace kv
