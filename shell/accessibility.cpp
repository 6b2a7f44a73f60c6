/*
 * Makes the window's picture controls meaningful to screen readers. MakeWindowAccessible stores a
 * PictureRole per widget in a static table and installs a factory once. When Qt asks for one of
 * those widgets' interface, Factory wraps its role in a PictureAccessible. A surface's children
 * are the hotspots the keyboard reaches, read afresh from FocusOrder on each query and wrapped on
 * first use in HotspotAccessible objects registered with Qt by id. Actions run inside Game::Act
 * and then sync the widgets, and AnnounceHotspotFocus reports a keyboard move onto a hotspot as a
 * focus event on its child.
 */
#include "shell/accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>
#include <QLabel>
#include <QPointer>
#include <functional>
#include <map>
#include <vector>

#include "shell/main_window.h"
#include "shell/widgets.h"
#include "world/game.h"
#include "world/gamesession.h"
#include "world/hotspot_focus.h"
#include "world/links.h"
#include "world/map.h"
#include "world/online.h"
#include "world/window_frame.h"

namespace kv {

namespace {

// What a picture control is to a screen reader.
struct PictureRole {
  // Set by MakeWindowAccessible; the surface and hotspot queries dereference it.
  Game* game = nullptr;
  QAccessible::Role role = QAccessible::Graphic;
  std::function<QString()> name;
  std::function<bool()> checked;  // a toggle
  std::function<void()> press;    // a button or a toggle
  // Stays -1 for controls without hotspots, which childCount, child, indexOfChild and focusChild
  // check first.
  int surface = -1;               // a surface with hotspots (Surface)
};

// Keyed by widget, with each entry removed when its widget is destroyed. A function-local static
// exists before Factory's first lookup.
QHash<const QObject*, PictureRole>& Roles() {
  static QHash<const QObject*, PictureRole> roles;
  return roles;
}

// The hotspots of a surface that the keyboard reaches, in reading order.
std::vector<int> SlotsOf(const Game& g, int surface) {
  // Recomputed on every call, so child indices follow the current focus order as hotspots come and
  // go.
  std::vector<int> reached;
  for (const FocusStop& stop : FocusOrder(g))
    if (static_cast<int>(stop.surface) == surface) reached.push_back(stop.slot);
  return reached;
}

// A hotspot: a child of its surface, with no object of its own.
class HotspotAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
 public:
  HotspotAccessible(QWidget* surface, Game& g, int slot) : surface_(surface), g_(g), slot_(slot) {}

  // The QPointer becomes null when the surface widget is destroyed, which makes the child invalid
  // together with an inactive slot.
  bool isValid() const override { return surface_ && g_.hot.entries[slot_].active; }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return parent() ? parent()->window() : nullptr; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QAccessibleInterface* parent() const override {
    return surface_ ? QAccessible::queryAccessibleInterface(surface_.data()) : nullptr;
  }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QString text(QAccessible::Text t) const override {
    if (t != QAccessible::Name || !isValid()) return {};
    return ToQt(HotspotName(g_, slot_));
  }
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override {
    if (!isValid()) return {};
    const Hotspot& h = g_.hot.entries[slot_];
    // Hotspot coordinates include the table's offset. Subtracting it gives picture coordinates,
    // which a PictureWidget scales to the window's scale before they are mapped to global screen
    // coordinates.
    QRect r(h.left - g_.hot.offsetX, h.top - g_.hot.offsetY, h.width, h.height);
    // At the window's scale, where the picture shows it.
    if (auto* picture = dynamic_cast<PictureWidget*>(surface_.data())) r = picture->WidgetRect(r);
    return QRect(surface_->mapToGlobal(r.topLeft()), r.size());
  }
  QAccessible::Role role() const override {
    const std::string& shown = g_.hot.entries[slot_].picture;
    // A hotspot showing text that is not a picture name reads as a link; one showing a picture, or
    // nothing, reads as a button.
    return !shown.empty() && !IsPictureName(shown) ? QAccessible::Link : QAccessible::Button;
  }
  QAccessible::State state() const override {
    QAccessible::State s;
    if (!isValid()) {
      s.invisible = true;
      return s;
    }
    s.focusable = true;
    s.focused = g_.keyFocus.slot == slot_;
    return s;
  }
  void* interface_cast(QAccessible::InterfaceType type) override {
    // Only the action interface is offered, giving screen readers press and set-focus.
    if (type == QAccessible::ActionInterface) return static_cast<QAccessibleActionInterface*>(this);
    return nullptr;
  }

  QStringList actionNames() const override { return {pressAction(), setFocusAction()}; }
  void doAction(const QString& action) override {
    if (!isValid()) return;
    // The lambdas capture the game and the slot, not this interface.
    Game& g = g_;
    const int slot = slot_;
    if (action == pressAction())
      g.Act([&g, slot] { ClickHotspot(g, slot); });
    else if (action == setFocusAction())
      g.Act([&g, slot] { FocusHotspot(g, slot); });
    // Runs after either action, and also after an unknown action name, so the widgets show the new
    // state.
    g.view()->Sync();
  }
  QStringList keyBindingsForAction(const QString&) const override { return {}; }

 private:
  QPointer<QWidget> surface_;
  Game& g_;
  const int slot_;
};

// A picture control: a picture, a button, a toggle, or a surface whose
// hotspots are its children.
class PictureAccessible : public QAccessibleWidget {
 public:
  PictureAccessible(QWidget* w, const PictureRole& role)
      : QAccessibleWidget(w, role.role), role_(role) {}
  // Each child made by Hotspot was registered with Qt by id; deleting those ids releases them with
  // the surface.
  ~PictureAccessible() override {
    for (const auto& [slot, id] : children_) QAccessible::deleteAccessibleInterface(id);
  }

  QString text(QAccessible::Text t) const override {
    // A name from the role takes precedence over the widget's own text.
    if (t == QAccessible::Name && role_.name) return role_.name();
    return QAccessibleWidget::text(t);
  }
  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    if (role_.checked) {
      s.checkable = true;
      s.checked = role_.checked();
    }
    // Any pressable control is reported as focusable.
    if (role_.press) s.focusable = true;
    return s;
  }

  int childCount() const override {
    // SlotsOf runs on each call, so the count follows hotspots activated since the last query.
    return role_.surface < 0 ? 0 : static_cast<int>(SlotsOf(*role_.game, role_.surface).size());
  }
  QAccessibleInterface* child(int index) const override {
    if (role_.surface < 0) return nullptr;
    const std::vector<int> reached = SlotsOf(*role_.game, role_.surface);
    if (index < 0 || index >= static_cast<int>(reached.size())) return nullptr;
    return Hotspot(reached[index]);
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    if (role_.surface < 0) return -1;
    const std::vector<int> reached = SlotsOf(*role_.game, role_.surface);
    for (size_t i = 0; i < reached.size(); ++i)
      if (Hotspot(reached[i]) == child) return static_cast<int>(i);
    return -1;
  }
  // The point is in global screen coordinates, like the children's rect(), and the first child in
  // reading order that contains it wins.
  QAccessibleInterface* childAt(int x, int y) const override {
    for (int i = 0; i < childCount(); ++i) {
      QAccessibleInterface* c = child(i);
      if (c && c->rect().contains(x, y)) return c;
    }
    return nullptr;
  }
  QAccessibleInterface* focusChild() const override {
    // The focus goes to a hotspot child only when the game's focused slot lies on this surface;
    // otherwise the widget's default decides.
    const int slot = role_.surface < 0 ? -1 : role_.game->keyFocus.slot;
    if (slot >= 0 && static_cast<int>(SurfaceOfSlot(slot)) == role_.surface) return Hotspot(slot);
    return QAccessibleWidget::focusChild();
  }

  QStringList actionNames() const override {
    if (role_.press) return {pressAction()};
    return QAccessibleWidget::actionNames();
  }
  void doAction(const QString& action) override {
    // Only the press action is handled here; every other action goes to the base class.
    if (role_.press && action == pressAction()) {
      role_.press();
      return;
    }
    QAccessibleWidget::doAction(action);
  }

  // The child of a slot, made once and kept while the surface lives.
  QAccessibleInterface* Hotspot(int slot) const {
    // Each slot's child is made once and found later by its registered id; children_ is mutable
    // because the child lookups are const.
    auto found = children_.find(slot);
    if (found != children_.end()) return QAccessible::accessibleInterface(found->second);
    auto* child = new HotspotAccessible(widget(), *role_.game, slot);
    children_[slot] = QAccessible::registerAccessibleInterface(child);
    return child;
  }

 private:
  PictureRole role_;
  mutable std::map<int, QAccessible::Id> children_;
};

// A widget without a role gets null here, which leaves Qt to build its usual interface.
QAccessibleInterface* Factory(const QString&, QObject* object) {
  auto found = Roles().find(object);
  if (found == Roles().end()) return nullptr;
  return new PictureAccessible(static_cast<QWidget*>(object), found.value());
}

QString Plain(const char* utf8) { return QString::fromUtf8(utf8); }

}  // namespace

void MakeWindowAccessible(MainWindow& w, Game& g) {
  // The factory is installed only on the first call; later calls only rebuild the roles.
  static bool installed = false;
  if (!installed) {
    installed = true;
    QAccessible::installFactory(Factory);
  }
  Display& d = g.d;
  auto role = [&w, &g](const Control& c, QAccessible::Role r, std::function<QString()> name) {
    QWidget* widget = w.WidgetOf(c.name);
    // A control without a widget gets no role, and every caller checks for null.
    if (!widget) return static_cast<PictureRole*>(nullptr);
    // Qt makes and keeps a control's interface as soon as the control reports
    // a change (a label's text), screen reader or not: that one is dropped,
    // so the next question gets this one.
    if (QAccessibleInterface* had = QAccessible::queryAccessibleInterface(widget))
      QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(had));
    PictureRole& pr = Roles()[widget];
    // The entry is reset, so a repeated call keeps no press, checked or surface from before.
    pr = PictureRole{};
    pr.game = &g;
    pr.role = r;
    pr.name = std::move(name);
    QObject::connect(widget, &QObject::destroyed, [widget] { Roles().remove(widget); });
    return &pr;
  };
  // Gives a name function returning one string built once.
  auto fixed = [](const char* utf8) { return [t = Plain(utf8)] { return t; }; };
  // Reads the label's text at each query, so the name follows caption changes.
  auto captionOf = [](const Control& label) { return [&label] { return ToQt(label.text); }; };
  auto act = [&w, &g](std::function<void(Game&)> f) {
    // Runs the action inside Game::Act and then syncs the window, so the result shows at once.
    return [&w, &g, f] {
      g.Act([&g, f] { f(g); });
      w.Sync();
    };
  };

  // The surfaces, their hotspots as children.
  const struct {
    Surface surface;
    const char* name;
  } surfaces[] = {{Surface::Tel, "Tela de imagens"},
                  {Surface::Fnc, "Painel de comandos"},
                  {Surface::Pan, "Fundo da janela"},
                  {Surface::Md3, "Tela de texto e imagens"}};
  // Each surface's control becomes a Graphic with its surface number, which gives it hotspot
  // children.
  for (const auto& s : surfaces)
    if (PictureRole* pr = role(ControlOf(d, s.surface), QAccessible::Graphic, fixed(s.name)))
      pr->surface = static_cast<int>(s.surface);

  // Buttons, by their captions or what they do.
  if (PictureRole* pr = role(d.btFim, QAccessible::Button, captionOf(d.lbFim)))
    pr->press = act([](Game& game) {
      // Press then release, in the order a mouse click gives them.
      ExitButtonPress(game);
      ExitButtonRelease(game);
    });
  // The opening picture and its "..." both start play.
  if (PictureRole* pr = role(d.TelAber, QAccessible::Graphic, fixed("Abertura do jogo")))
    pr->press = act(TelAberDblClick);
  if (PictureRole* pr = role(d.Lg58, QAccessible::Button, fixed("Come\u00E7ar o jogo")))
    pr->press = act(TelAberDblClick);
  const struct {
    Control& c;
    const char* name;
  } links[] = {{d.Image1, "P\u00E1gina do autor"},
               {d.Image3, "Outros jogos"},
               {d.Image4, "O motor do jogo"},
               {d.Image5, "P\u00E1gina do jogo"}};
  for (const auto& l : links) {
    // The name is copied by value, because the press function outlives this loop.
    const std::string control = l.c.name;
    if (PictureRole* pr = role(l.c, QAccessible::Link, fixed(l.name)))
      pr->press = act([control](Game& game) { OpeningLinkClick(game, control); });
  }
  if (PictureRole* pr = role(d.Voce, QAccessible::Button, fixed("Voc\u00EA: voltar ao jogo")))
    pr->press = act(MarkerClick);

  // The options page: toggles named by their labels, buttons by theirs.
  const struct {
    Control& c;
    Control* label;
    const char* name;
  } options[] = {{d.TicLine, &d.lbLine, nullptr},
                 {d.TicTudo, &d.lbTudo, nullptr},
                 {d.TicDown, &d.lbDown, nullptr},
                 {d.TicMult, &d.lbMult, nullptr},
                 {d.btDWNtudo, &d.lbDWNtudo, nullptr},
                 {d.btDEG, &d.lbDEG, nullptr},
                 {d.btAtual, nullptr, "Procurar uma nova vers\u00E3o"}};
  for (const auto& o : options) {
    // A control whose name begins with "Tic" is a toggle (CheckBox); every other one is a button.
    const bool toggle = o.c.name.rfind("Tic", 0) == 0;
    PictureRole* pr = role(o.c, toggle ? QAccessible::CheckBox : QAccessible::Button,
                           o.label ? std::function<QString()>(captionOf(*o.label))
                                   : std::function<QString()>(fixed(o.name)));
    if (!pr) continue;
    for (const OptionControl& oc : OptionControls())
      if (o.c.name == oc.name) {
        // The lambda holds its own copy of the option. A button option is pressed and released
        // before its click runs.
        const OptionControl option = oc;
        Control* c = &o.c;
        pr->press = act([option, c](Game& game) {
          if (option.button) {
            OptionButtonPress(game, *c);
            OptionButtonRelease(game, *c);
          }
          option.click(game);
        });
      }
    if (toggle) {
      Control* c = &o.c;
      // A toggle counts as checked while its picture has the same cacheKey as Tic1's picture.
      pr->checked = [c, &d] { return c->pic.image.cacheKey() == d.Tic1.pic.image.cacheKey(); };
    }
  }

  // Pictures, by what they show.
  const struct {
    Control& c;
    const char* name;
  } pictures[] = {{d.MapJog, "Mapa"},
                  {d.Image2, "Selo do jogo"},
                  {d.Image6, "Ajude o autor"},
                  {d.Image7, "C\u00F3digo QR da chave pix"},
                  {d.Image9, "Agradecimento"}};
  // These pictures get only a name, with no press action.
  for (const auto& p : pictures) role(p.c, QAccessible::Graphic, fixed(p.name));

  // The other controls: names of their own (labels say their text).
  const struct {
    Control& c;
    const char* name;
  } named[] = {{d.Abok0, "Kelvoria"},
               {d.Abok1, "Tela do jogo"},
               {d.Abok2, "Quadro do painel"},
               {d.PanTel, "Quadro da tela de imagens"},
               {d.Input, "Comando"},
               {d.Msg, "Mensagens"},
               {d.MsgMd0, "Texto"},
               {d.WebB, "P\u00E1gina"},
               {d.Sbc1, "Mapa da ilha"},
               {d.Sbox2, "Tela rolante"},
               {d.Led, "Luz de transfer\u00EAncia"},
               {d.G1, "Progresso"}};
  // These controls keep Qt's own interface and get only an accessible name, with no role in the
  // table.
  for (const auto& n : named)
    if (QWidget* widget = w.WidgetOf(n.c.name)) widget->setAccessibleName(Plain(n.name));
  // The opening screen's "..." starts play from the keyboard too.
  if (QWidget* start = w.WidgetOf(d.Lg58.name)) start->setFocusPolicy(Qt::TabFocus);
  // TabFocus lets the keyboard reach these links.
  for (const auto& l : links)
    if (QWidget* widget = w.WidgetOf(l.c.name)) widget->setFocusPolicy(Qt::TabFocus);
  w.setAccessibleName(Plain("Kelvoria"));
}

void AnnounceHotspotFocus(QWidget* surface, int slot) {
  auto found = Roles().find(surface);
  // A surface with no role or no game announces nothing.
  if (!surface || found == Roles().end() || !found->game) return;
  const std::vector<int> reached = SlotsOf(*found->game, found->surface);
  // The event's child index is the slot's place in reading order, the same index
  // PictureAccessible::child uses; a slot the keyboard does not reach sends no event.
  for (size_t i = 0; i < reached.size(); ++i)
    if (reached[i] == slot) {
      QAccessibleEvent focus(surface, QAccessible::Focus);
      focus.setChild(static_cast<int>(i));
      QAccessible::updateAccessibility(&focus);
      return;
    }
}

}  // namespace kv
