// The headless player's steps of the options page and the network: pressing
// its buttons and toggles as the mouse would, reading its labels, and the
// requests made to the content server.
#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>

#include "tools/kvtool/player.h"
#include "world/online.h"

namespace kv {

namespace {

void SendMouse(QWidget* w, QEvent::Type type, Qt::MouseButtons held) {
  const QPointF at(w->width() / 2.0, w->height() / 2.0);
  QMouseEvent e(type, at, w->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
  QCoreApplication::sendEvent(w, &e);
}

// button NAME: the left button pressed and released at the control's centre.
void StepButton(Player& p, const std::string& args, const std::string& line) {
  Control* c = p.game.d.Find(args);
  QWidget* w = p.app ? p.app->window.WidgetOf(args) : nullptr;
  if (!c || !w) return p.Unsupported(line);
  // The mouse cannot reach a control that is not on the screen.
  if (!p.game.d.Shown(*c)) return p.Print("button " + args + ": hidden");
  p.app->window.Sync();
  SendMouse(w, QEvent::MouseButtonPress, Qt::LeftButton);
  SendMouse(w, QEvent::MouseButtonRelease, Qt::NoButton);
}

void StepCaption(Player& p, const std::string& args, const std::string& line) {
  const Control* c = p.game.d.Find(args);
  if (!c || c->kind != ControlKind::Label) return p.Unsupported(line);
  p.Print("caption " + args + ": " + Escaped(c->text));
}

// net: every request since the last look, its path after the server's
// address and its status, or why no answer came.
void StepNet(Player& p, const std::string&, const std::string&) {
  const std::string base = ServerBase(p.game);
  for (const HttpExchange& e : p.game.http()->TakeLog()) {
    const std::string path = e.url.rfind(base, 0) == 0 ? e.url.substr(base.size()) : e.url;
    p.Print("net: GET " + path + " " +
            (e.failure.empty() ? std::to_string(e.status) : "fail " + e.failure));
  }
}

const StepEntry kOnlineSteps[] = {
    {"button", StepButton},
    {"caption", StepCaption},
    {"net", StepNet},
};

}  // namespace

StepTable OnlineSteps() { return kOnlineSteps; }

}  // namespace kv
