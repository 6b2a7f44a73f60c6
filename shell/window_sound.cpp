#include "shell/window_sound.h"

#include <QEvent>
#include <QGuiApplication>

#include "shell/main_window.h"
#include "world/game.h"
#include "world/sound.h"

namespace kv {

namespace {
class ActivationWatch : public QObject {
 public:
  ActivationWatch(MainWindow& w, Game& g) : QObject(&w), g_(g) {}

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    // A missing or broken opening music is reported as any failed music is.
    if (e->type() == QEvent::WindowActivate) g_.Act([this] { WindowActivated(g_); });
    return false;
  }

 private:
  Game& g_;
};
}  // namespace

void WireWindowSound(MainWindow& w, Game& g) {
  // The offscreen platform (the headless player) activates every window it
  // shows, with no player in front of it; the player has a step for it.
  if (QGuiApplication::platformName() == "offscreen") return;
  w.installEventFilter(new ActivationWatch(w, g));
}

}  // namespace kv
