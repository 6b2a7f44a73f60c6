#include "shell/main_window.h"

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QTextCursor>
#include <QThread>
#include <QTimer>
#include <QWheelEvent>
#include <QWindow>
#include <algorithm>
#include <utility>

#include "screens/limits.h"
#include "shell/gauge_widget.h"
#include "shell/web_view.h"
#include "shell/widgets.h"
#include "world/game.h"
#include "world/gamesession.h"
#include "world/parser.h"
#include "world/pointer.h"
#include "world/program_keys.h"
#include "world/webpage.h"
#include "world/window_frame.h"
#include "world/window_keys.h"

namespace kv {

namespace {

void SetColour(QWidget* w, QPalette::ColorRole role, QRgb colour) {
  QPalette p = w->palette();
  p.setColor(role, QColor::fromRgb(colour));
  w->setPalette(p);
}

// A run of characters without a blank longer than this gets a break
// opportunity of no width after every kUnbrokenRun of them (see MemoText).
constexpr int kUnbrokenRun = 1024;

// Memo text as the widget holds it: every CR LF, CR or LF one line break.
// The toolkit lays out a run without a break opportunity in a time that
// grows with the square of its length (a 1 MB word took over a minute), so
// long runs get zero-width spaces; a word wider than the box is broken at
// the box's edge all the same, so the text looks as it did.
QString MemoText(const std::string& cp1252) {
  QString t = ToQt(cp1252);
  t.replace("\r\n", "\n");
  t.replace('\r', '\n');
  int run = 0;
  bool longRun = false;
  for (QChar ch : t) {
    run = ch.isSpace() ? 0 : run + 1;
    if (run > kUnbrokenRun) longRun = true;
  }
  if (!longRun) return t;
  QString out;
  out.reserve(t.size() + t.size() / kUnbrokenRun + 1);
  run = 0;
  for (QChar ch : t) {
    if (ch.isSpace()) {
      run = 0;
    } else if (++run > kUnbrokenRun) {
      out += QChar(0x200B);
      run = 1;
    }
    out += ch;
  }
  return out;
}

// Typed letters in upper case, as far as the upper-case letter exists in the
// game's character set.
QString UpperTyped(const QString& t) {
  QString out = t;
  for (QChar& ch : out) {
    QChar up = ch.toUpper();
    if (up != ch && FromQt(QString(up)) != "?") ch = up;
  }
  return out;
}

Key KeyOf(int qtKey) {
  switch (qtKey) {
    case Qt::Key_F1:
      return Key::F1;
    case Qt::Key_F2:
      return Key::F2;
    case Qt::Key_F3:
      return Key::F3;
    case Qt::Key_F4:
      return Key::F4;
    case Qt::Key_Up:
      return Key::Up;
    case Qt::Key_Down:
      return Key::Down;
    case Qt::Key_Left:
      return Key::Left;
    case Qt::Key_Right:
      return Key::Right;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return Key::Enter;
    default:
      return Key::Other;
  }
}

bool IsEnter(int qtKey) { return qtKey == Qt::Key_Return || qtKey == Qt::Key_Enter; }

}  // namespace

MainWindow::MainWindow(Game& game, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), g_(game), d_(game.d) {
  setAttribute(Qt::WA_DeleteOnClose, false);
  // Fullscreen shows the game on black; a window is wholly the game.
  SetColour(this, QPalette::Window, kBlack);
  setAutoFillBackground(true);
  Build();
  focusWatch_ = connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
    for (Item& it : items_)
      if (it.w == now) {
        d_.focus = it.c->name;
        lastFocus_ = d_.focus;
        return;
      }
  });
  qApp->installEventFilter(this);
  // The widgets come with the first look at the model, once start-up has
  // chosen the page to show.
  SyncWindowSize();
}

MainWindow::~MainWindow() {
  // The child widgets are freed after this body, by the base class, when
  // this window's own members are gone already; a focus change or an event
  // they cause on the way must not reach those members.
  disconnect(focusWatch_);
  qApp->removeEventFilter(this);
  if (input_) input_->disconnect(this);
  for (Item& it : items_)
    if (it.scroll) {
      it.scroll->horizontalScrollBar()->disconnect(this);
      it.scroll->verticalScrollBar()->disconnect(this);
    }
}

// --- Building the widgets -----------------------------------------------------

QWidget* MainWindow::ParentWidgetOf(const Control& c) const {
  if (!c.parent) return const_cast<MainWindow*>(this);
  for (const Item& it : items_) {
    if (it.c != c.parent) continue;
    if (it.pages && c.page >= 0 && c.page < it.pages->Pages()) return it.pages->Page(c.page);
    if (it.scroll) return it.scroll->Content();
    return it.w;
  }
  return const_cast<MainWindow*>(this);
}

MainWindow::Item* MainWindow::ItemOf(const Control& c) {
  for (Item& it : items_)
    if (it.c == &c) return &it;
  return nullptr;
}

QWidget* MainWindow::WidgetOf(const std::string& name) {
  for (Item& it : items_) {
    if (it.c->name != name) continue;
    if (!it.w) {
      BuildWidget(it);
      SyncItems();
    }
    return it.w;
  }
  return nullptr;
}

WebViewWidget* MainWindow::WebView() {
  WidgetOf(d_.WebB.name);
  return web_;
}

void MainWindow::OnWidget(const Control& c, std::function<void(QWidget*)> wire) {
  Item* it = ItemOf(c);
  if (!it) return;
  if (it->w)
    wire(it->w);
  else
    it->wires.push_back(std::move(wire));
}

void MainWindow::Build() {
  // Only the items: a widget is made when its page is first shown
  // (BuildShown), so a start builds the opening screen's alone.
  items_.reserve(d_.All().size());
  for (Control* c : d_.All()) {
    Item it;
    it.c = c;
    it.parent = c->parent ? ItemOf(*c->parent) : nullptr;
    items_.push_back(it);
  }
}

void MainWindow::BuildShown(std::initializer_list<std::pair<const Control*, int>> alsoShown) {
  auto pageShown = [alsoShown](const Control& set, int page) {
    if (set.activePage == page) return true;
    for (const auto& [other, otherPage] : alsoShown)
      if (other == &set && otherPage == page) return true;
    return false;
  };
  for (Item& it : items_) {
    if (it.w) continue;
    bool shown = true;
    for (const Control* p = it.c; p->parent && shown; p = p->parent)
      if (p->parent->kind == ControlKind::PageSet && p->page >= 0)
        shown = pageShown(*p->parent, p->page);
    if (shown) BuildWidget(it);
  }
}

void MainWindow::PrepareGamePage() {
  // Play starts on the game's page, the screens on the page of the opening
  // script's mode.
  BuildShown({{&d_.Abok0, kPageDefault}, {&d_.Abok1, PageOfMode(ScreenMode::Canvas)}});
  SyncItems();
}

void MainWindow::BuildWidget(Item& it) {
  if (it.w) return;
  if (it.parent) BuildWidget(*it.parent);
  const Control* c = it.c;
  QWidget* parent = ParentWidgetOf(*c);
  switch (c->kind) {
    case ControlKind::PageSet: {
      it.pages = new PageSetWidget(std::max(1, c->pageCount), parent);
      it.w = it.pages;
      it.w->setAutoFillBackground(true);
      break;
    }
    case ControlKind::Picture:
      it.w = new PictureWidget(*c, parent);
      break;
    case ControlKind::Label: {
      auto* l = new QLabel(parent);
      l->setTextFormat(Qt::PlainText);
      l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
      l->setWordWrap(c->wordWrap);
      l->setAutoFillBackground(!c->transparentLabel);
      it.w = l;
      break;
    }
    case ControlKind::Memo: {
      auto* m = new QPlainTextEdit(parent);
      m->setReadOnly(true);
      m->setFrameShape(QFrame::NoFrame);
      m->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
      m->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
      m->setUndoRedoEnabled(false);
      it.w = m;
      break;
    }
    case ControlKind::Edit: {
      auto* e = new QLineEdit(parent);
      e->setFrame(false);
      it.w = e;
      break;
    }
    case ControlKind::Panel:
      it.w = new QWidget(parent);
      it.w->setAutoFillBackground(true);
      break;
    case ControlKind::ScrollBox:
      it.scroll = new ScrollBoxWidget(*c, parent);
      it.w = it.scroll;
      break;
    case ControlKind::WebView:
      web_ = new WebViewWidget(parent);
      // A followed link reaches the game as the view's completed
      // navigation, as a player action of its own.
      web_->onLinkFollowed = [this](const QString& address) {
        Act([this, a = FromQt(address)] { WebBNavigateComplete2(g_, a); });
      };
      it.w = web_;
      break;
    case ControlKind::Gauge:
      it.w = new GaugeWidget(*c, parent);
      break;
  }
  it.w->setObjectName(QString::fromStdString(c->name));
  it.fresh = true;
  WireWidget(it);
}

void MainWindow::WireWidget(Item& it) {
  const Control* c = it.c;
  if (c == &d_.Msg) {
    // The message box is skipped by the Tab key.
    it.w->setFocusPolicy(Qt::ClickFocus);
  } else if (c == &d_.MsgMd0) {
    // The full-text page hands the keyboard to the command line; events of
    // these reach eventFilter through the application's filter.
    auto* fullText = static_cast<QPlainTextEdit*>(it.w);
    page_ = fullText;
    pageViewport_ = fullText->viewport();
  } else if (c == &d_.Lg58) {
    lg58_ = it.w;
  } else if (c == &d_.Input) {
    input_ = static_cast<QLineEdit*>(it.w);
    WireInput(input_);
  } else if (c == &d_.TelAber) {
    // The opening screen: a double-click on its picture or a click on the
    // dots starts play. Dragging the window by TelAber and Imp belongs to
    // the window shell and hooks into these same pointer handlers.
    static_cast<PictureWidget*>(it.w)->onDoubleClick = [this](QMouseEvent*) {
      Act([this] { TelAberDblClick(g_); });
    };
  }
  for (const SurfaceEntry& e : kSurfaceTable)
    if (c == &ControlOf(d_, e.surface)) {
      WirePointer(it, e.surface);
      surfaces_[static_cast<int>(e.surface)] = static_cast<PictureWidget*>(it.w);
    }

  // A scroll bar moved by the player moves the model. While the widgets
  // follow the model, the bars pass through ranges of their own (a box
  // resized before its content): the model stays, and SyncScrollRange
  // settles both.
  if (it.scroll) {
    Control* box = it.c;
    connect(it.scroll->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this, box](int v) {
      if (!syncing_ && v != look_.ScrollLogical(box->hScroll)) box->hScroll = look_.ScrollGame(v);
    });
    connect(it.scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, [this, box](int v) {
      if (!syncing_ && v != look_.ScrollLogical(box->vScroll)) box->vScroll = look_.ScrollGame(v);
    });
  }
  // Wires of other parts of the shell, given before the widget was built.
  std::vector<std::function<void(QWidget*)>> wires = std::move(it.wires);
  it.wires.clear();
  for (auto& wire : wires) wire(it.w);
}

void MainWindow::WireInput(QLineEdit* edit) {
  connect(edit, &QLineEdit::textEdited, this, [this, edit](const QString& typed) {
    const QString up = UpperTyped(typed);
    if (up != typed) {
      int at = edit->cursorPosition();
      edit->setText(up);
      edit->setCursorPosition(at);
    }
    d_.Input.text = FromQt(up);
  });
}

void MainWindow::WirePointer(Item& it, Surface surface) {
  auto* pic = static_cast<PictureWidget*>(it.w);
  pic->TrackPointer();
  pic->onMove = [this, surface, pic](QMouseEvent* e) {
    QPoint p = pic->GamePos(e);
    Act([this, surface, p] { MouseMove(g_, surface, p.x(), p.y()); });
  };
  pic->onPress = [this, surface, pic](QMouseEvent* e) {
    QPoint p = pic->GamePos(e);
    Act([this, surface, p] { MousePress(g_, surface, p.x(), p.y()); });
  };
  pic->onRelease = [this, surface, pic](QMouseEvent* e) {
    QPoint p = pic->GamePos(e);
    Act([this, surface, p] { MouseRelease(g_, surface, p.x(), p.y()); });
  };
}

// --- Input from the player ----------------------------------------------------

void MainWindow::Act(const std::function<void()>& action) {
  g_.Act(action);
  Sync();
}

void MainWindow::FocusCommandLine() {
  if (!d_.Shown(d_.Input)) return;
  d_.focus = d_.Input.name;
  Sync();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type == QEvent::Expose && afterFirstFrame_ && watched == windowHandle() &&
      windowHandle()->isExposed()) {
    // The window paints its first frame while it handles this event; the
    // call comes after it.
    QTimer::singleShot(0, this, std::exchange(afterFirstFrame_, nullptr));
    return false;
  }
  if (type == QEvent::KeyPress || type == QEvent::KeyRelease) {
    auto* w = qobject_cast<QWidget*>(watched);
    if (w && (w == this || isAncestorOf(w)) && ProgramKeyEvent(static_cast<QKeyEvent*>(event)))
      return true;
    if (w && (w == this || isAncestorOf(w)) && FocusKeyEvent(static_cast<QKeyEvent*>(event), w))
      return true;
  }
  if (type == QEvent::Wheel) {
    auto* w = qobject_cast<QWidget*>(watched);
    auto* e = static_cast<QWheelEvent*>(event);
    // The event reaches the filter once per widget it is offered to; the
    // game sees it once. A wheel turned while an action runs is left to the
    // widgets.
    static quint64 lastStamp = 0;
    if (!w || !(w == this || isAncestorOf(w)) || g_.Busy()) return false;
    if (e->timestamp() == lastStamp && lastStamp != 0) return false;
    lastStamp = e->timestamp();
    const QPoint at = look_.WindowGameAt(w->mapTo(this, e->position()));
    int delta = e->angleDelta().y();
    bool handled = false;
    Act([this, at, delta, &handled] { handled = MouseWheel(g_, at.x(), at.y(), delta); });
    return handled;
  }

  if (watched == input_) {
    if (type == QEvent::KeyPress) {
      auto* e = static_cast<QKeyEvent*>(event);
      Act([this] { InputKeyDown(g_); });
      // Enter submits on release; the line neither inserts nor beeps.
      return IsEnter(e->key());
    }
    if (type == QEvent::KeyRelease) {
      auto* e = static_cast<QKeyEvent*>(event);
      if (e->isAutoRepeat()) return false;
      Key key = KeyOf(e->key());
      Act([this, key] { InputKeyUp(g_, key); });
      return false;
    }
    return false;
  }

  if (watched == page_ || watched == pageViewport_) {
    if (type == QEvent::KeyPress || type == QEvent::KeyRelease || type == QEvent::MouseButtonPress)
      FocusCommandLine();
    return false;
  }

  if (watched == lg58_ && type == QEvent::MouseButtonRelease) {
    Act([this] { TelAberDblClick(g_); });
    return true;
  }
  return false;
}

bool MainWindow::ProgramKeyEvent(QKeyEvent* e) {
  // The program's keys come before the control with the focus, and the
  // release of a key the program took is not that control's either.
  if (e->type() == QEvent::KeyRelease) {
    auto held = std::find(programKeysHeld_.begin(), programKeysHeld_.end(), e->key());
    if (held == programKeysHeld_.end()) return false;
    if (!e->isAutoRepeat()) programKeysHeld_.erase(held);
    return true;
  }
  const std::string name = KeyName(e->key(), e->modifiers().toInt());
  if (name.empty() || !g_.keys.Find(name)) return false;
  if (std::find(programKeysHeld_.begin(), programKeysHeld_.end(), e->key()) ==
      programKeysHeld_.end())
    programKeysHeld_.push_back(e->key());
  PressProgramKey(g_, name);
  Sync();
  return true;
}

void MainWindow::moveEvent(QMoveEvent*) {
  // The model keeps the windowed place, also while fullscreen covers it.
  if (fullscreen_) return;
  lastPos_ = pos();
  d_.windowLeft = lastPos_.x();
  d_.windowTop = lastPos_.y();
}

// --- View ---------------------------------------------------------------------

void MainWindow::ShowCentred() {
  ShowWindowAsChosen(g_);
  if (!fullscreen_) PlaceCentred(size());
  show();
}

void MainWindow::AfterFirstFrame(std::function<void()> then) { afterFirstFrame_ = std::move(then); }

void MainWindow::ProcessEvents() { QCoreApplication::processEvents(); }

void MainWindow::Pause(int ms) {
  if (ms > 0) QThread::msleep(static_cast<unsigned long>(ms));
}

void MainWindow::ApplyWindowShape() {
  // The offscreen platform of the headless player has no window shapes.
  if (QGuiApplication::platformName() == "offscreen") return;
  QWidget* game = WidgetOf(d_.Abok0.name);
  if (!d_.windowShaped) {
    clearMask();
    game->clearMask();
    return;
  }
  const QRegion outline = look_.Outline(d_.windowRegion);
  if (fullscreen_) {
    // The window covers the screen; the game alone is cut to the outline,
    // so the black surround shows where it cuts away.
    clearMask();
    game->setMask(outline.translated(-look_.Place({}, {}, true).logical.topLeft()));
  } else {
    game->clearMask();
    setMask(outline);
  }
}

void MainWindow::Quit() { close(); }

void MainWindow::NavigatePage(const std::string& path) { WebView()->Navigate(ToQt(path)); }

void MainWindow::ShowHtml(const std::string& html) {
  WebView()->ShowHtml(ToQt(html), QUrl(ToQt(g_.s.gameFolderUrl)));
}

int MainWindow::PageReadyState() { return WebView()->ReadyState(); }

void MainWindow::FocusPage() { WebView()->FocusPage(); }

void MainWindow::ActivateWindow() {
  if (QGuiApplication::platformName() == "offscreen") return;  // no stacking there
  raise();
  activateWindow();
}

void MainWindow::Sync() {
  SyncWindowSize();
  SyncItems();
}

void MainWindow::SyncItems() {
  struct Syncing {
    bool& flag;
    bool was;
    explicit Syncing(bool& f) : flag(f), was(f) { flag = true; }
    ~Syncing() { flag = was; }
  } syncing(syncing_);
  BuildShown();
  for (Item& it : items_)
    if (it.w) SyncItem(it);
  // The browser starts when its page is first shown, not with the program.
  if (web_ && !web_->Started() && d_.Shown(d_.WebB)) web_->Start();
  for (Item& it : items_)
    if (it.scroll) SyncScrollRange(it);
  if (restack_) Restack();
  // A screenshot's passing scale is never painted nor given the focus.
  if (shooting_) return;
  if (d_.focus != lastFocus_) {
    lastFocus_ = d_.focus;
    for (const Item& it : items_)
      if (it.w && it.c->name == d_.focus) it.w->setFocus(Qt::OtherFocusReason);
  }
  SyncFocusFrame();
  if (paintNow_) {
    // A changed text is painted at once (only what changed), so that the
    // typewriter shows each letter while it pauses without handling events.
    paintNow_ = false;
    QCoreApplication::sendPostedEvents(this, QEvent::UpdateRequest);
  }
}

void MainWindow::SyncItem(Item& it) {
  const Control& c = *it.c;
  QWidget* w = it.w;
  Synced& last = it.last;
  const bool fresh = it.fresh;
  it.fresh = false;

  // The model's numbers are held to what a widget can take before the
  // rectangle is formed.
  QRect frame(ClampCoordinate(c.left), ClampCoordinate(c.top),
              std::clamp(c.width, 0, kMaxCoordinate), std::clamp(c.height, 0, kMaxCoordinate));
  if (c.autoSize && !c.pic.Empty()) frame.setSize(c.pic.image.size());
  // A caption is never cut: the label grows to its text, as measured in
  // the game's pixels and in the font it is shown in.
  const bool caption = c.kind == ControlKind::Label && !c.wordWrap && !c.text.empty();
  const size_t index = &it - items_.data();
  if (caption) {
    if (fresh || c.text != last.text || !(c.font == last.font)) {
      const QString text = ToQt(c.text);
      captionWidth_[index] = QFontMetrics(ToQFont(c.font)).horizontalAdvance(text);
      shownWidth_[index] = QFontMetrics(look_.Font(c.font, w)).horizontalAdvance(text);
    }
    frame.setWidth(std::max(frame.width(), captionWidth_[index]));
  }
  // Children of a scroll box count from its content; every other control
  // from its parent's place, or from the window.
  QPoint at = frame.topLeft();
  QPoint parentCorner;
  it.windowRoot = !it.parent;
  if (it.parent && !it.parent->scroll) {
    at += it.parent->place.game;
    parentCorner = it.parent->place.logical.topLeft();
    it.windowRoot = it.parent->windowRoot;
  }
  it.place = look_.Place(at, frame.size(), it.windowRoot);
  QRect geometry = it.place.logical.translated(-parentCorner);
  if (caption) geometry.setWidth(std::max(geometry.width(), shownWidth_[index]));
  if (fresh || geometry != last.geometry) {
    last.geometry = geometry;
    w->setGeometry(geometry);
  }
  if (c.kind == ControlKind::Picture) static_cast<PictureWidget*>(w)->Place(look_, it.place);
  // The web page's own pixels grow as the game's do.
  if (c.kind == ControlKind::WebView && fresh) web_->SetZoom(look_.Logical());
  if (fresh || c.visible != last.visible) {
    last.visible = c.visible;
    w->setVisible(c.visible);
  }
  if (fresh || c.enabled != last.enabled) {
    last.enabled = c.enabled;
    w->setEnabled(c.enabled);
  }
  // A new style sheet on a scroll box resets its palette, so the bars are
  // styled first and the box colour applied again after them.
  bool restyled = false;
  if (it.scroll && (fresh || c.barColour != last.barColour)) {
    last.barColour = c.barColour;
    it.scroll->StyleBars(c.barColour, look_.Logical());
    restyled = true;
  }
  if (fresh || restyled || c.colour != last.colour) {
    last.colour = c.colour;
    switch (c.kind) {
      case ControlKind::Memo:
      case ControlKind::Edit:
        SetColour(w, QPalette::Base, c.colour);
        break;
      case ControlKind::Picture:
      case ControlKind::Gauge:
        w->update();
        break;
      case ControlKind::ScrollBox:
        SetColour(w, QPalette::Window, c.colour);
        SetColour(it.scroll->viewport(), QPalette::Window, c.colour);
        SetColour(it.scroll->Content(), QPalette::Window, c.colour);
        break;
      default:
        SetColour(w, QPalette::Window, c.colour);
        break;
    }
  }
  const bool hasFont =
      c.kind == ControlKind::Label || c.kind == ControlKind::Memo || c.kind == ControlKind::Edit;
  if (hasFont && (fresh || !(c.font == last.font))) {
    last.font = c.font;
    w->setFont(look_.Font(c.font, w));
    // The toolkit's own margins grow with the game's pixels too.
    if (c.kind == ControlKind::Memo)
      static_cast<QPlainTextEdit*>(w)->document()->setDocumentMargin(4 * look_.Logical());
    if (c.kind == ControlKind::Edit) {
      const int grow = std::max(0, look_.Length(2) - 2);
      static_cast<QLineEdit*>(w)->setTextMargins(grow, 0, grow, 0);
    }
    SetColour(w, c.kind == ControlKind::Label ? QPalette::WindowText : QPalette::Text,
              c.font.colour);
  }
  if (hasFont) SyncText(it);
  if (c.kind == ControlKind::Gauge && (fresh || c.progress != last.progress ||
                                       c.maximum != last.maximum || !(c.font == last.font))) {
    last.progress = c.progress;
    last.maximum = c.maximum;
    last.font = c.font;
    w->update();
  }
  if (c.kind == ControlKind::Picture) {
    const qint64 key = c.pic.image.cacheKey();
    if (fresh || key != last.picture) {
      // From the picture shown to one whose changes are known, only those
      // are repainted (the rain's drops).
      const PictureChange& changed = c.changed;
      if (!fresh && changed.from == last.picture && changed.to == key)
        static_cast<PictureWidget*>(w)->UpdatePicture(changed.rects);
      else
        w->update();
      last.picture = key;
    }
  }
  if (fresh || c.cursor != last.cursor) {
    last.cursor = c.cursor;
    w->setCursor(CursorOfKind(c.cursor));
    if (c.kind == ControlKind::Memo)
      static_cast<QPlainTextEdit*>(w)->viewport()->setCursor(CursorOfKind(c.cursor));
  }
  if (it.pages && (fresh || c.activePage != last.page)) {
    last.page = c.activePage;
    it.pages->ShowPage(c.activePage);
  }
  if (fresh || c.z != last.z) {
    last.z = c.z;
    restack_ = true;
  }
}

void MainWindow::SyncText(Item& it) {
  const Control& c = *it.c;
  if (c.kind == ControlKind::Edit) {
    auto* e = static_cast<QLineEdit*>(it.w);
    if (FromQt(e->text()) != c.text) e->setText(ToQt(c.text));
    return;
  }
  if (!it.fresh && c.text == it.last.text) return;
  const std::string before = std::move(it.last.text);
  it.last.text = c.text;
  if (c.kind == ControlKind::Label) {
    static_cast<QLabel*>(it.w)->setText(ToQt(c.text));
    return;
  }
  auto* m = static_cast<QPlainTextEdit*>(it.w);
  if (!before.empty() && c.text.size() > before.size() &&
      c.text.compare(0, before.size(), before) == 0) {
    // Text written letter by letter only grows: add the new part. A line
    // break whose CR was shown already adds nothing for its LF.
    std::string added = c.text.substr(before.size());
    if (before.back() == '\r' && added.front() == '\n') added.erase(0, 1);
    QTextCursor end(m->document());
    end.movePosition(QTextCursor::End);
    end.insertText(MemoText(added));
  } else {
    m->setPlainText(MemoText(c.text));
  }
  m->moveCursor(QTextCursor::End);
  m->ensureCursorVisible();
  paintNow_ = true;
  // A change of the full-text page brings the keyboard back to the command
  // line (the focus step at the end of Sync carries it out).
  if (&c == &d_.MsgMd0 && !c.text.empty() && d_.Shown(d_.Input)) d_.focus = d_.Input.name;
}

void MainWindow::SyncScrollRange(Item& it) {
  // The range reaches the right and bottom edges of the farthest child.
  int w = 0, h = 0;
  for (const Item& child : items_) {
    if (child.c->parent != it.c || !child.c->visible) continue;
    w = std::max(w, child.last.geometry.right() + 1);
    h = std::max(h, child.last.geometry.bottom() + 1);
  }
  QWidget* content = it.scroll->Content();
  if (content->size() != QSize(w, h)) {
    content->resize(w, h);
    // The area shows or hides its bars in queued calls, and each changes the
    // room left for the content: settle them now, or the positions below
    // would be held to a passing range and that range written back.
    for (int i = 0; i < 3; ++i) QCoreApplication::sendPostedEvents(it.scroll, QEvent::MetaCall);
  }
  // The model's positions as the bars can hold them: one beyond the range
  // is held to it, in the model too.
  Control& c = *it.c;
  const std::pair<QScrollBar*, int*> bars[] = {{it.scroll->horizontalScrollBar(), &c.hScroll},
                                               {it.scroll->verticalScrollBar(), &c.vScroll}};
  for (const auto& [bar, position] : bars) {
    const int want = look_.ScrollLogical(*position);
    if (bar->value() != want) bar->setValue(want);
    if (bar->value() != want) *position = look_.ScrollGame(bar->value());
  }
}

void MainWindow::Restack() {
  restack_ = false;
  // Siblings are stacked by their order, and among equals by creation.
  std::vector<Item*> order;
  for (Item& it : items_)
    if (it.w) order.push_back(&it);
  std::stable_sort(order.begin(), order.end(),
                   [](const Item* a, const Item* b) { return a->c->z < b->c->z; });
  for (Item* it : order) it->w->raise();
  if (notice_) notice_->raise();
}

}  // namespace kv
