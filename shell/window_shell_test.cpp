// The real window on an X server: it takes the outline of its background
// picture, is dragged by it and ends through the exit button.
#include "shell/window_shell.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QWindow>
#include <cstdlib>

#include "screens/shape.h"
#include "shell/app.h"
#include "shell/main_window.h"
#include "shell/window_test_support.h"
#include "world/game.h"
#include "world/game_fixture.h"
#include "world/gamesession.h"
#include "world/window_frame.h"

namespace kv {
namespace {

constexpr QRgb kRed = 0xFFFF0000;

class ShellWindow : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    app = std::make_unique<GameApp>(g, AppServices{&rec, nullptr, &rec, nullptr});
    window = &app->window;
    // A 300 x 200 background, red, whose left 100 columns and top 50 rows
    // are magenta.
    QImage pic(300, 200, QImage::Format_RGB32);
    pic.fill(kRed);
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 300; ++x)
        if (x < 100 || y < 50) pic.setPixel(x, y, kMagenta);
    g.d.Imp.pic.image = pic;
    g.d.Imp.width = 300;
    g.d.Imp.height = 200;
    g.d.Abok0.width = 300;
    g.d.Abok0.height = 200;
    g.d.Abok0.activePage = kPageDefault;
    for (Control* c : {&g.d.Abok1, &g.d.Abok2, &g.d.Input, &g.d.btFim, &g.d.lbFim})
      c->visible = false;
    // One screen pixel per game pixel (auto would show this small window
    // larger).
    g.shell.settings.scale = {ScaleChoice::Whole, 1};
  }
  void TearDown() override { app.reset(); }

  void Wait(const std::function<bool()>& done) { testing::WaitFor(done); }
  void Show() { testing::ShowExposed(*window); }
  // A pixel of the screen, at a point of the window.
  QRgb ScreenPixel(int x, int y) {
    QPoint at = window->mapToGlobal(QPoint(x, y));
    QImage shot = QGuiApplication::primaryScreen()->grabWindow(0, at.x(), at.y(), 1, 1).toImage();
    return shot.pixel(0, 0) | 0xFF000000;
  }
  void Mouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButtons held) {
    QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)),
                  type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
  }

  std::unique_ptr<GameApp> app;
  MainWindow* window = nullptr;
};

TEST_F(ShellWindow, TakesTheOutlineOfItsBackgroundPicture) {
  ShapeWindow(g);
  Show();
  const QRegion mask = window->mask();
  EXPECT_FALSE(mask.contains(QPoint(50, 150)));  // magenta columns
  EXPECT_FALSE(mask.contains(QPoint(200, 20)));  // magenta rows
  EXPECT_TRUE(mask.contains(QPoint(150, 100)));
  EXPECT_EQ(mask.boundingRect(), QRect(100, 50, 200, 150));
  // On the screen the cut-away part shows what lies behind the window.
  Wait([this] { return ScreenPixel(150, 100) == kRed; });
  EXPECT_EQ(ScreenPixel(150, 100), kRed);
  EXPECT_NE(ScreenPixel(50, 150), kRed);
  EXPECT_NE(ScreenPixel(200, 20), kRed);
}

TEST_F(ShellWindow, DraggingTheBackgroundMovesTheWindow) {
  Show();
  QWidget* imp = window->WidgetOf("Imp");
  ASSERT_NE(imp, nullptr);
  const QPoint start = window->pos();
  Mouse(imp, QEvent::MouseButtonPress, QPoint(150, 100), Qt::LeftButton);
  Mouse(imp, QEvent::MouseMove, QPoint(170, 90), Qt::LeftButton);
  Mouse(imp, QEvent::MouseButtonRelease, QPoint(170, 90), Qt::NoButton);
  EXPECT_EQ(g.d.windowLeft, start.x() + 20);
  EXPECT_EQ(g.d.windowTop, start.y() - 10);
  Wait([&] { return window->pos() == start + QPoint(20, -10); });
  EXPECT_EQ(window->pos(), start + QPoint(20, -10));
  // A click without movement leaves it there.
  Mouse(imp, QEvent::MouseButtonPress, QPoint(150, 100), Qt::LeftButton);
  Mouse(imp, QEvent::MouseButtonRelease, QPoint(150, 100), Qt::NoButton);
  QApplication::processEvents();
  EXPECT_EQ(window->pos(), start + QPoint(20, -10));
}

TEST_F(ShellWindow, ExitButtonClosesTheWindow) {
  g.d.btFim.visible = true;
  Show();
  QWidget* exit = window->WidgetOf("btFim");
  ASSERT_NE(exit, nullptr);
  Mouse(exit, QEvent::MouseButtonPress, QPoint(5, 5), Qt::LeftButton);
  EXPECT_TRUE(window->isVisible());
  Mouse(exit, QEvent::MouseButtonRelease, QPoint(5, 5), Qt::NoButton);
  EXPECT_FALSE(window->isVisible());
}

// The demo game in the real window: a double-click on the opening picture
// starts play, and the window takes the outline of the demo's background.
using DemoWindow = GameTest;

TEST_F(DemoWindow, DoubleClickStartsPlayInTheShapedWindow) {
  CopyFiles("game");
  GameApp app(g, {&rec, nullptr, &rec, nullptr});
  MainWindow& window = app.window;
  app.Start(Path("kelvoria"));
  window.ShowCentred();
  ASSERT_TRUE(g.reportedErrors.empty()) << g.reportedErrors[0];
  EXPECT_TRUE(window.mask().isEmpty());  // a plain rectangle until play starts

  QWidget* opening = window.WidgetOf("TelAber");
  ASSERT_NE(opening, nullptr);
  const QPoint at(450, 200);
  QMouseEvent click(QEvent::MouseButtonDblClick, QPointF(at), opening->mapToGlobal(QPointF(at)),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(opening, &click);
  ASSERT_TRUE(g.reportedErrors.empty()) << g.reportedErrors[0];
  EXPECT_EQ(g.s.scriptName, "abertura");
  EXPECT_EQ(g.d.Abok0.activePage, kPageDefault);
  // The background's magenta corners and top notch are cut away.
  const QRegion mask = window.mask();
  EXPECT_FALSE(mask.contains(QPoint(0, 0)));
  EXPECT_FALSE(mask.contains(QPoint(899, 419)));
  EXPECT_FALSE(mask.contains(QPoint(450, 1)));
  EXPECT_TRUE(mask.contains(QPoint(450, 10)));
  EXPECT_TRUE(mask.contains(QPoint(0, 210)));
  EXPECT_EQ(window.size(), QSize(900, 420));
}

}  // namespace
}  // namespace kv
