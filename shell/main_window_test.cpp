// The real window on an X server: its widgets follow the model, and keys,
// pointer and clicks reach the game.
#include "shell/main_window.h"

#include "shell/app.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

#include "shell/widgets.h"
#include "world/game_fixture.h"
#include "world/gamesession.h"
#include "world/links.h"
#include "world/pointer.h"
#include "world/program_keys.h"

namespace kv {
namespace {

class Window : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    SizeSurfaces(kWhite);
    AppServices replace;
    replace.desktop = &rec;
    replace.audio = &rec;
    app = std::make_unique<GameApp>(g, replace);
    window = &app->window;
  }
  void TearDown() override { app.reset(); }

  QWidget* W(const char* name) {
    QWidget* w = window->WidgetOf(name);
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  // Shown on screen, as the player would see it.
  bool Seen(const char* name) { return W(name)->isVisibleTo(window); }

  void ShowAndActivate() {
    window->ShowCentred();
    window->activateWindow();
    QElapsedTimer t;
    t.start();
    while (!window->isActiveWindow() && t.elapsed() < 3000) QApplication::processEvents();
    ASSERT_TRUE(window->isActiveWindow());
  }

  void Key(QWidget* w, int key, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &press);
    QApplication::sendEvent(w, &release);
  }
  void Type(QWidget* w, const QString& text) {
    for (QChar ch : text) Key(w, 0, QString(ch));
  }

  QRgb WindowPixel(int x, int y) { return window->grab().toImage().pixel(x, y) | 0xFF000000; }

  std::unique_ptr<GameApp> app;
  MainWindow* window = nullptr;
};

int gProgramKeys = 0;
void CountProgramKey(Game&) { ++gProgramKeys; }

// The program's own keys come before the control with the focus: the
// command line neither sees the press nor its release.
TEST_F(Window, ProgramKeysComeBeforeTheFocusedControl) {
  const ProgramKey rows[] = {{"Ctrl+Shift+Up", CountProgramKey}};
  g.keys.Register(rows);
  gProgramKeys = 0;
  Run({"setmode= 1"});
  auto* input = static_cast<QLineEdit*>(W("Input"));
  rec.trace.clear();
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Up, Qt::ControlModifier | Qt::ShiftModifier);
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_Up, Qt::NoModifier);  // Ctrl let go first
  QApplication::sendEvent(input, &press);
  QApplication::sendEvent(input, &release);
  EXPECT_EQ(gProgramKeys, 1);
  EXPECT_EQ(rec.trace, Lines{});  // no click of the command line, no arrow of its own
  // Any other key is the command line's as before, with its click.
  Key(input, Qt::Key_A, "a");
  EXPECT_EQ(gProgramKeys, 1);
  EXPECT_EQ(input->text(), "A");
  EXPECT_NE(rec.trace, Lines{});
}

TEST_F(Window, BorderlessClientAreaOfTheGame) {
  EXPECT_TRUE(window->windowFlags() & Qt::FramelessWindowHint);
  EXPECT_EQ(window->size(), QSize(900, 420));
  EXPECT_EQ(W("Abok1")->geometry(), QRect(10, 10, 670, 365));
  EXPECT_EQ(W("Input")->geometry(), QRect(10, 380, 670, 30));
  EXPECT_FALSE(static_cast<QLineEdit*>(W("Input"))->hasFrame());
  EXPECT_FALSE(Seen("Input"));
  EXPECT_TRUE(Seen("Tela"));
  EXPECT_FALSE(Seen("TelMod3"));  // work pictures are never shown
  EXPECT_FALSE(Seen("TelAber"));
}

TEST_F(Window, WindowTakesAndLosesItsShape) {
  g.d.windowShaped = true;
  g.d.windowRegion = {QRect(0, 10, 900, 1), QRect(5, 11, 800, 409)};
  window->ApplyWindowShape();
  EXPECT_EQ(window->mask(), QRegion(QRect(0, 10, 900, 1)) + QRegion(QRect(5, 11, 800, 409)));
  g.d.windowShaped = false;
  window->ApplyWindowShape();
  EXPECT_TRUE(window->mask().isEmpty());
}

TEST_F(Window, WidgetsFollowEachScreenMode) {
  struct Case {
    const char* mode;
    const char* shown;   // a surface of the mode's page
    const char* hidden;  // a surface of another page
    bool input;
    QRect area;
  };
  const Case cases[] = {
      {"0", "MsgMd0", "Tela", true, {10, 10, 670, 365}},
      {"1", "Msg", "MsgMd0", true, {10, 10, 670, 365}},
      {"2", "WebB", "Msg", false, {10, 10, 670, 400}},
      {"3", "Tela3", "WebB", false, {10, 10, 670, 400}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    std::string line = std::string("setmode= ") + c.mode;
    Run({line.c_str()});
    EXPECT_TRUE(Seen(c.shown));
    EXPECT_FALSE(Seen(c.hidden));
    EXPECT_EQ(Seen("Input"), c.input);
    EXPECT_EQ(W("Abok1")->geometry(), c.area);
    for (const Control* ctl : g.d.All()) {
      if (!g.d.Shown(*ctl)) continue;
      SCOPED_TRACE(ctl->name);
      QRect frame = ctl->Frame();
      if (ctl->autoSize && !ctl->pic.Empty()) frame.setSize(ctl->pic.image.size());
      QRect shown = W(ctl->name.c_str())->geometry();
      // A caption may widen its label; nothing else differs from the model.
      if (ctl->kind == ControlKind::Label && shown.width() > frame.width())
        frame.setWidth(shown.width());
      EXPECT_EQ(shown, frame);
      EXPECT_TRUE(Seen(ctl->name.c_str()));
    }
  }
  Run({"setmode= 2"});
  EXPECT_EQ(W("WebB")->geometry(), QRect(-2, -2, 690, 404));
}

TEST_F(Window, FontsColoursAndTextsComeFromTheModel) {
  Run({"setmode= 0"});
  g.d.MsgMd0.text = "linha um\r\nlinha dois";
  g.d.MsgMd0.font.italic = true;
  g.d.MsgMd0.font.colour = qRgb(255, 255, 0);
  window->Sync();
  auto* page = static_cast<QPlainTextEdit*>(W("MsgMd0"));
  EXPECT_EQ(page->toPlainText(), "linha um\nlinha dois");
  EXPECT_TRUE(page->font().italic());
  EXPECT_EQ(page->palette().color(QPalette::Base), QColor(0x21, 0x94, 0x39));
  EXPECT_EQ(page->palette().color(QPalette::Text), QColor(255, 255, 0));
  // Letters added at the end are appended; a changed text replaces it.
  g.d.MsgMd0.text += Utf8ToCp1252("§ç");
  window->Sync();
  EXPECT_EQ(page->toPlainText(), QString::fromUtf8("linha um\nlinha dois§ç"));
  g.d.MsgMd0.text = "outro";
  window->Sync();
  EXPECT_EQ(page->toPlainText(), "outro");
  auto* input = static_cast<QLineEdit*>(W("Input"));
  EXPECT_EQ(input->font().family(), "Liberation Mono");
  EXPECT_EQ(input->palette().color(QPalette::Base), QColor(0x1D, 0x81, 0x31));
}

TEST_F(Window, PictureScreenShowsItsPictureSqueezedIntoItsFrame) {
  // Left half blue, right half red, in the buffer the run's end shows.
  g.d.BufTela.brush = qRgb(0, 0, 255);
  g.d.BufTela.FillAll();
  g.d.BufTela.brush = qRgb(255, 0, 0);
  g.d.BufTela.FillRect(QRect(335, 0, 335, 280));
  Run({"deftela= ,0,0,335,140"});
  const int x0 = 10, y0 = 10;  // the screen area's place in the window
  EXPECT_EQ(WindowPixel(x0 + 80, y0 + 70), qRgb(0, 0, 255));
  EXPECT_EQ(WindowPixel(x0 + 250, y0 + 70), qRgb(255, 0, 0));
  // Outside the squeezed frame the panel's colour shows.
  EXPECT_EQ(WindowPixel(x0 + 400, y0 + 70), qRgb(0x21, 0x94, 0x39));
  EXPECT_EQ(WindowPixel(x0 + 80, y0 + 200), qRgb(0x21, 0x94, 0x39));
}

TEST_F(Window, TallCanvasScrollsInItsBox) {
  window->ShowCentred();
  Run({"setmode= 3", "altura= 900"});
  auto* box = static_cast<QScrollArea*>(W("Sbox2"));
  EXPECT_EQ(W("Tela3")->geometry(), QRect(5, 5, 652, 900));
  EXPECT_GT(box->verticalScrollBar()->maximum(), 0);
  EXPECT_EQ(box->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  box->verticalScrollBar()->setValue(100);
  EXPECT_EQ(g.d.Sbox2.vScroll, 100);
}

TEST_F(Window, TypedLettersReachTheCommandLineInUpperCase) {
  Run({"setmode= 1"});
  QWidget* input = W("Input");
  Type(input, QString::fromUtf8("abrir a ação"));
  EXPECT_EQ(static_cast<QLineEdit*>(input)->text(), QString::fromUtf8("ABRIR A AÇÃO"));
  EXPECT_EQ(g.d.Input.text, Utf8ToCp1252("ABRIR A AÇÃO"));
}

TEST_F(Window, EnterInTheCommandLineRunsTheCommandsScript) {
  Script("comandos", {"ABRIR A PORTA|abrirporta"});
  Script("abrirporta", {"setmode= 3"});
  Run({"setmode= 1"});
  QWidget* input = W("Input");
  Type(input, "abrir a porta");
  Key(input, Qt::Key_Return, "\r");
  EXPECT_TRUE(g.reportedErrors.empty());
  EXPECT_EQ(g.s.mode, ScreenMode::Canvas);
  EXPECT_TRUE(Seen("Tela3"));
  EXPECT_EQ(static_cast<QLineEdit*>(input)->text(), "");
}

TEST_F(Window, PointerOverThePictureScreenFindsItsHotspot) {
  Run({"setmode= 1"});
  g.Act([this] { AddHotspot(g, Surface::Tel, "", "alvo", 100, 50, 40, 30, 2, "", ""); });
  window->Sync();
  QWidget* tela = W("Tela");
  QMouseEvent move(QEvent::MouseMove, QPointF(110, 60), tela->mapToGlobal(QPointF(110, 60)),
                   Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(tela, &move);
  EXPECT_EQ(g.hot.current, 0);
  EXPECT_EQ(tela->cursor().shape(), Qt::PointingHandCursor);
}

TEST_F(Window, WheelOverTheCanvasScrollsItAndElsewhereNot) {
  window->ShowCentred();
  Run({"setmode= 3", "altura= 900"});
  auto* box = static_cast<QScrollArea*>(W("Sbox2"));
  auto wheel = [](QWidget* w, QPoint at, int delta) {
    QWheelEvent e(QPointF(at), QPointF(w->mapToGlobal(at)), QPoint(), QPoint(0, delta),
                  Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &e);
  };
  wheel(W("Tela3"), QPoint(100, 100), -120);
  EXPECT_EQ(g.d.Sbox2.vScroll, 120);
  EXPECT_EQ(box->verticalScrollBar()->value(), 120);
  wheel(W("Imp"), QPoint(800, 100), -120);  // beside the canvas
  EXPECT_EQ(g.d.Sbox2.vScroll, 120);
}

TEST_F(Window, OpeningScreenStartsPlay) {
  struct Case {
    const char* control;
    QEvent::Type type;
  };
  const Case cases[] = {{"TelAber", QEvent::MouseButtonDblClick},
                        {"Lg58", QEvent::MouseButtonRelease}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.control);
    Game game;
    GameApp parts(game, {&rec, nullptr, &rec, nullptr});
    MainWindow& w = parts.window;
    game.d.Abok0.activePage = kPageAbertura;
    w.Sync();
    QWidget* target = w.WidgetOf(c.control);
    ASSERT_TRUE(target->isVisibleTo(&w));
    QMouseEvent e(c.type, QPointF(5, 5), target->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                  c.type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                  Qt::NoModifier);
    QApplication::sendEvent(target, &e);
    EXPECT_TRUE(game.shell.playStarted);
    EXPECT_EQ(game.d.Abok0.activePage, kPageDefault);
    EXPECT_TRUE(w.WidgetOf("Abok1")->isVisibleTo(&w));
  }
}

// Start-up builds the opening screen's widgets alone and decodes only its
// pictures; the game's page is made once the first frame is shown, with
// what other parts wired to its widgets before they existed, and any other
// page when it is first shown.
TEST_F(Window, TheOpeningScreenIsBuiltAloneAndTheRestLater) {
  CopyFiles("game");
  app->Start(Path("kelvoria"));
  ASSERT_TRUE(rec.errors.empty()) << rec.errors[0];
  auto built = [this](const char* name) { return window->findChild<QWidget*>(name) != nullptr; };
  for (const char* name : {"TelAber", "Lg58", "Label7", "Image5"}) EXPECT_TRUE(built(name)) << name;
  for (const char* name : {"Imp", "btFim", "Input", "Tela3", "Msg", "Label4", "lbTitulo"})
    EXPECT_FALSE(built(name)) << name;
  EXPECT_FALSE(g.d.TelAber.pic.Empty());
  EXPECT_TRUE(g.d.Image6.pic.Empty());
  const qint64 background = g.d.Imp.pic.image.cacheKey();

  app->AfterFirstFrame();
  for (const char* name : {"Imp", "btFim", "Input", "Tela3", "Msg"})
    EXPECT_TRUE(built(name)) << name;
  for (const char* name : {"Label4", "lbTitulo", "MsgMd0"}) EXPECT_FALSE(built(name)) << name;
  EXPECT_NE(g.d.Imp.pic.image.cacheKey(), background);
  EXPECT_FALSE(g.d.Image6.pic.Empty());
  EXPECT_EQ(window->findChild<QWidget*>("Input")->accessibleName(), "Comando");
  EXPECT_TRUE(static_cast<PictureWidget*>(window->findChild<QWidget*>("btFim"))->onPress);

  g.d.Abok0.activePage = kPageDefault;
  g.d.Abok1.activePage = kPagePix;
  window->Sync();
  EXPECT_TRUE(Seen("Label4"));
  EXPECT_TRUE(static_cast<QLabel*>(W("Label4"))
                  ->text()
                  .startsWith(QString::fromUtf8("Se voc\u00EA gostou")));
}

TEST_F(Window, FullTextPageHandsTheKeyboardToTheCommandLine) {
  Run({"setmode= 0"});
  ShowAndActivate();
  QWidget* page = W("MsgMd0");
  page->setFocus();
  QApplication::processEvents();
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), page->mapToGlobal(QPointF(5, 5)),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(static_cast<QPlainTextEdit*>(page)->viewport(), &press);
  QApplication::processEvents();
  EXPECT_EQ(QApplication::focusWidget(), W("Input"));
  EXPECT_EQ(g.d.focus, "Input");

  // Text written to the page brings the focus back as well.
  page->setFocus();
  QApplication::processEvents();
  g.d.MsgMd0.text = "Olá";
  window->Sync();
  QApplication::processEvents();
  EXPECT_EQ(QApplication::focusWidget(), W("Input"));
}

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
 public:
  int paints = 0;
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) ++paints;
    return false;
  }
};

TEST_F(Window, TypedLettersArePaintedWithoutHandlingEvents) {
  Run({"setmode= 0"});
  ShowAndActivate();
  QWidget* viewport = static_cast<QPlainTextEdit*>(W("MsgMd0"))->viewport();
  PaintCounter counter;
  viewport->installEventFilter(&counter);
  for (const char* letter : {"O", "l", "\xE1"}) {
    int before = counter.paints;
    g.d.MsgMd0.text += letter;
    window->Sync();  // no event loop runs here
    EXPECT_GT(counter.paints, before) << letter;
  }
  EXPECT_EQ(static_cast<QPlainTextEdit*>(W("MsgMd0"))->toPlainText(), QString::fromUtf8("Olá"));
}

// The window freed while the keyboard is in one of its widgets: the focus
// moves as the widgets go, and nothing of the window that is gone already
// may be reached on the way (the sanitizer build checks the memory).
TEST_F(Window, DestroyedWithTheFocusInEachMode) {
  const struct {
    const char* line;
    const char* focus;  // the widget that takes the keyboard in the mode
  } cases[] = {{"setmode= 0", "Input"},
               {"setmode= 1", "Input"},
               {"setmode= 2", "WebB"},
               {"setmode= 3", "Sbox2"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    if (!app) {
      AppServices replace;
      replace.desktop = &rec;
      replace.audio = &rec;
      app = std::make_unique<GameApp>(g, replace);
      window = &app->window;
    }
    Run({c.line});
    ShowAndActivate();
    QWidget* focus = W(c.focus);
    focus->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(window->isAncestorOf(QApplication::focusWidget()));
    const std::string before = g.d.focus;
    app.reset();
    window = nullptr;
    QApplication::processEvents();
    EXPECT_EQ(g.d.focus, before);
  }
}

// A word of many thousand letters in the message box: the box shows it all,
// broken at the box's edge, with break points of no width that keep its
// layout from growing with the square of the word's length.
TEST_F(Window, AVeryLongWordInTheMessageBox) {
  Run({"setmode= 1"});
  ShowAndActivate();
  const std::string word(5000, 'x');
  g.d.Msg.text = "antes " + word + " depois";
  window->Sync();
  const QString shown = static_cast<QPlainTextEdit*>(W("Msg"))->toPlainText();
  EXPECT_EQ(shown.count(QChar(0x200B)), 4);
  QString without = shown;
  without.remove(QChar(0x200B));
  EXPECT_EQ(without.toStdString(), g.d.Msg.text);
  // Ordinary text is shown as it is.
  g.d.Msg.text = "uma frase curta\r\nem duas linhas";
  window->Sync();
  EXPECT_EQ(static_cast<QPlainTextEdit*>(W("Msg"))->toPlainText(),
            QString("uma frase curta\nem duas linhas"));
}

TEST_F(Window, SurfacesShowTheirStackingOrder) {
  Run({"setmode= 1"});
  QWidget* parent = W("Abok1")->parentWidget();
  auto index = [parent](QWidget* w) { return parent->children().indexOf(w); };
  Run({"setfoco= fnc"});
  EXPECT_GT(index(W("Abok2")), index(W("Abok1")));
  Run({"setfoco= vsr"});
  EXPECT_GT(index(W("Abok1")), index(W("Abok2")));
}

}  // namespace
}  // namespace kv
