// The map page and the rain in the real window on an X server: the scroll
// box and the game agree on how far the map scrolls, the mouse drags the
// map and clicks the marker, and the rain's frames come from a real timer.
#include <gtest/gtest.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>

#include "shell/app.h"
#include "shell/main_window.h"
#include "world/game_fixture.h"
#include "world/map.h"

namespace kv {
namespace {

class MapWindow : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    UseTraceCommand();
    g.s.gameName = "teste";
    g.s.mode = ScreenMode::Picture;
    SizeSurfaces(0xFF0000FF);
    g.d.Abok0.activePage = kPageDefault;
    g.d.Abok1.activePage = kPage1;
    g.d.Sbc1.width = 670;
    g.d.Sbc1.height = 400;
    // The real timers: this test's rain frames come from them.
    app = std::make_unique<GameApp>(g, AppServices{&rec, nullptr, &rec, nullptr});
    window = &app->window;
    window->ShowCentred();
    window->activateWindow();
    Wait([this] { return window->isActiveWindow(); });
    ASSERT_TRUE(window->isActiveWindow());
  }
  void TearDown() override { app.reset(); }

  void Wait(const std::function<bool()>& done, int ms = 3000) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  void SetMap(int w, int h) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(0xFF40A040);
    g.d.MapJog.pic.image = img;
    g.d.MapJog.width = w;
    g.d.MapJog.height = h;
  }
  QScrollArea* Box() { return static_cast<QScrollArea*>(window->WidgetOf("Sbc1")); }
  // A mouse event at a point of the screen, given to a widget in its own
  // coordinates as they are at that moment.
  void Mouse(QWidget* w, QEvent::Type type, QPoint screen, Qt::MouseButtons held) {
    QMouseEvent e(type, QPointF(w->mapFromGlobal(screen)), QPointF(screen),
                  type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
  }

  std::unique_ptr<GameApp> app;
  MainWindow* window = nullptr;
};

TEST_F(MapWindow, TheBoxScrollsAsFarAsTheGameSaysAndNoFurther) {
  // Sizes where a bar appears only because the other one took room.
  const QSize maps[] = {{2000, 2000}, {600, 2000}, {2000, 300}, {2000, 395},
                        {668, 2000},  {660, 395},  {300, 200}};
  for (QSize map : maps) {
    SCOPED_TRACE(std::to_string(map.width()) + "x" + std::to_string(map.height()));
    SetMap(map.width(), map.height());
    g.d.Abok1.activePage = kPage1;
    RunLines({"posmap= 0,0,99999,99999"});
    g.Act([this] { ToggleMapPage(g); });
    window->Sync();
    QApplication::processEvents();
    EXPECT_EQ(g.d.Sbc1.hScroll, MostMapScrollX(g));
    EXPECT_EQ(g.d.Sbc1.vScroll, MostMapScrollY(g));
    EXPECT_EQ(Box()->horizontalScrollBar()->maximum(), MostMapScrollX(g));
    EXPECT_EQ(Box()->verticalScrollBar()->maximum(), MostMapScrollY(g));
    EXPECT_EQ(Box()->horizontalScrollBar()->value(), g.d.Sbc1.hScroll);
    EXPECT_EQ(Box()->verticalScrollBar()->value(), g.d.Sbc1.vScroll);
  }
}

TEST_F(MapWindow, TheMouseDragsTheMapAndClicksTheMarker) {
  SetMap(2000, 2000);
  Script("posic4", {"trace= posic4"});
  g.s.posic = "posic4";
  RunLines({"posmap= 100,100,300,150"});
  g.Act([this] { ToggleMapPage(g); });
  window->Sync();
  QApplication::processEvents();
  QWidget* map = window->WidgetOf("MapJog");
  ASSERT_NE(map, nullptr);
  // Press on map point 600, 300 and go 50 pixels left on the screen.
  const QPoint start = map->mapToGlobal(QPoint(600, 300));
  Mouse(map, QEvent::MouseButtonPress, start, Qt::LeftButton);
  for (int i = 1; i <= 5; ++i)
    Mouse(map, QEvent::MouseMove, start - QPoint(10 * i, 0), Qt::LeftButton);
  Mouse(map, QEvent::MouseButtonRelease, start - QPoint(50, 0), Qt::NoButton);
  QApplication::processEvents();
  EXPECT_EQ(g.d.Sbc1.hScroll, 350);
  EXPECT_EQ(Box()->horizontalScrollBar()->value(), 350);
  // The pressed point is still under the pointer.
  EXPECT_EQ(map->mapFromGlobal(start - QPoint(50, 0)), QPoint(600, 300));

  QWidget* marker = window->WidgetOf("Voce");
  ASSERT_NE(marker, nullptr);
  ASSERT_TRUE(marker->isVisibleTo(window));
  const QPoint on = marker->mapToGlobal(QPoint(10, 20));
  Mouse(marker, QEvent::MouseButtonPress, on, Qt::LeftButton);
  Mouse(marker, QEvent::MouseButtonRelease, on, Qt::NoButton);
  EXPECT_EQ(gTrace, Lines{"posic4"});
  EXPECT_EQ(g.d.Abok1.activePage, kPage1);
}

TEST_F(MapWindow, TheRainsTimerDrawsFramesUntilTheNextRun) {
  QImage drops(670, 280, QImage::Format_RGB32);
  drops.fill(0xFFC0E0FF);
  ASSERT_TRUE(drops.save(QString::fromStdString(Path("gotas.bmp")), "BMP"));
  Script("t", {"trace= t"});
  RunLines({"chuva= gotas.bmp", "chuva= time,10", "chuva= on"});
  Wait([this] { return g.d.Tela.pic.Pixel(5, 5) == 0xFFC0E0FF; });
  EXPECT_EQ(g.d.Tela.pic.Pixel(5, 5), 0xFFC0E0FFu);
  g.Act([this] { g.RunScript("t"); });
  const qint64 shown = g.d.Tela.pic.image.cacheKey();
  Wait([] { return false; }, 200);
  EXPECT_EQ(g.d.Tela.pic.image.cacheKey(), shown);
  EXPECT_EQ(g.d.Tela.pic.Pixel(5, 5), 0xFF0000FFu);
}

}  // namespace
}  // namespace kv
