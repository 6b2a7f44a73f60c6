// The window's part of the keyboard over the hotspots: keys reach the game's
// focus (world/hotspot_focus.h), and the focused hotspot gets its frame.
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <algorithm>

#include "shell/accessibility.h"
#include "shell/main_window.h"
#include "shell/web_view.h"
#include "shell/widgets.h"
#include "world/game.h"
#include "world/hotspot_focus.h"
#include "world/program_keys.h"

namespace kv {

namespace {
bool IsModifier(int key) {
  return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt ||
         key == Qt::Key_Meta || key == Qt::Key_AltGr || key == Qt::Key_CapsLock ||
         key == Qt::Key_NumLock;
}
}  // namespace

bool MainWindow::FocusKeyEvent(QKeyEvent* e, QWidget* w) {
  if (e->type() != QEvent::KeyPress || IsModifier(e->key())) return false;
  // The web page keeps its own keys: Tab goes through its links, Enter
  // follows them.
  if (web_ && (w == web_ || web_->isAncestorOf(w))) return false;
  const bool onHotspot = g_.keyFocus.slot >= 0;
  // A key without a name is still some key: it leaves the hotspots.
  static const std::string kUnnamed = "?";
  const std::string name = KeyName(e->key(), e->modifiers().toInt());
  if (PressFocusKey(g_, name.empty() ? kUnnamed : name)) {
    // Its release is not the control's either (see ProgramKeyEvent).
    if (std::find(programKeysHeld_.begin(), programKeysHeld_.end(), e->key()) ==
        programKeysHeld_.end())
      programKeysHeld_.push_back(e->key());
    Sync();
    return true;
  }
  if (onHotspot && g_.keyFocus.slot < 0 && d_.focus == d_.Input.name) {
    // The key left the hotspots for the command line: it is typed there.
    Sync();
    QKeyEvent again(e->type(), e->key(), e->modifiers(), e->text(), e->isAutoRepeat(),
                    static_cast<quint16>(e->count()));
    QCoreApplication::sendEvent(input_, &again);
    return true;
  }
  return false;
}

void MainWindow::SyncFocusFrame() {
  const int slot = g_.keyFocus.slot;
  const Surface framed = SurfaceOfSlot(std::max(slot, 0));
  for (const SurfaceEntry& e : kSurfaceTable) {
    PictureWidget* w = surfaces_[static_cast<int>(e.surface)];
    if (!w) continue;
    QRect r;
    if (slot >= 0 && e.surface == framed) {
      const Hotspot& h = g_.hot.entries[slot];
      r = QRect(h.left - g_.hot.offsetX, h.top - g_.hot.offsetY, std::max(h.width, 1),
                std::max(h.height, 1));
    }
    w->SetFocusFrame(r);
  }
  if (slot != framedSlot_) {
    framedSlot_ = slot;
    if (slot >= 0) AnnounceHotspotFocus(surfaces_[static_cast<int>(framed)], slot);
  }
}

}  // namespace kv
