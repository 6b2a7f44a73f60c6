// The real window at a scale, on an X server: game pixels shown as blocks
// of screen pixels, the pointer taken back to game pixels, fullscreen and
// back, and the screenshot at scale 1.
#include "shell/window_scale.h"

#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QWindow>

#include "shell/app.h"
#include "shell/window_test_support.h"
#include "world/game_fixture.h"
#include "world/map.h"
#include "world/pointer.h"
#include "world/rain.h"

namespace kv {
namespace {

class ScaledWindow : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // The picture screen of game load, one colour per pixel.
    g.d.Tela.pic.SetSize(670, 280);
    for (int y = 0; y < 280; ++y)
      for (int x = 0; x < 670; ++x)
        g.d.Tela.pic.image.setPixel(x, y, qRgb(x * 7 % 256, y * 13 % 256, (x ^ y) & 255));
    g.d.BufTela.SetSize(670, 280);
    app = std::make_unique<GameApp>(g, AppServices{&rec, nullptr, &rec, nullptr});
    window = &app->window;
  }
  void TearDown() override { app.reset(); }

  QWidget* W(const char* name) { return window->WidgetOf(name); }
  void Wait(const std::function<bool()>& done) { testing::WaitFor(done); }
  void Show() { testing::ShowExposed(*window); }
  void Key(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, mods), release(QEvent::KeyRelease, key, mods);
    QApplication::sendEvent(window, &press);
    QApplication::sendEvent(window, &release);
  }
  // A pointer move to a screen pixel of the window.
  void MoveTo(QWidget* w, QPoint device) {
    const QPointF local = w->mapFrom(window, QPointF(device) / window->Scale().dpr);
    QMouseEvent e(QEvent::MouseMove, local, w->mapToGlobal(local), Qt::NoButton, Qt::NoButton,
                  Qt::NoModifier);
    QApplication::sendEvent(w, &e);
  }

  // Two hotspots side by side on the picture screen (at 10, 10 of the
  // window): 0 covers x 10 to 30 and 1 covers x 31 to 50, both y 5 to 15,
  // edges included. For each game point of the picture screen on and beside
  // their edges, the first and the last screen pixel showing it must find
  // the hotspot the game finds there.
  void ExpectHitsAtEveryEdge() {
    g.hot.Clear();
    g.hot.Add(Surface::Tel, Hotspot{false, 10, 5, 20, 10, 2, "", "a", "", ""});
    g.hot.Add(Surface::Tel, Hotspot{false, 31, 5, 19, 10, 2, "", "b", "", ""});
    const struct {
      int x, y, hit;
    } points[] = {{9, 10, -1}, {10, 10, 0}, {30, 10, 0}, {31, 10, 1},  {50, 10, 1}, {51, 10, -1},
                  {20, 4, -1}, {20, 5, 0},  {40, 15, 1}, {40, 16, -1}, {0, 0, -1},  {669, 279, -1}};
    const ScaleMap& m = window->Scale().map;
    const QPoint origin = window->Scale().origin;
    for (const auto& p : points)
      for (bool last : {false, true}) {
        const int gx = 10 + p.x, gy = 10 + p.y;  // window coordinates
        // Below scale 1 some game pixels have no screen pixel of their own.
        if (m.Edge(gx + 1) == m.Edge(gx) || m.Edge(gy + 1) == m.Edge(gy)) continue;
        const QPoint device(last ? m.Edge(gx + 1) - 1 : m.Edge(gx),
                            last ? m.Edge(gy + 1) - 1 : m.Edge(gy));
        MoveTo(W("Tela"), device + origin);
        EXPECT_EQ(g.hot.current, p.hit)
            << "scale " << m.Scale() << " point " << p.x << ", " << p.y << (last ? " last" : "");
      }
  }

  std::unique_ptr<GameApp> app;
  MainWindow* window = nullptr;
};

TEST_F(ScaledWindow, ClicksLandOnTheGamePixelTheyPointAtAtEveryScale) {
  for (double scale : {1.0, 2.0, 3.0, 1.25, 0.75}) {
    window->ShowScaled(scale, false);
    ExpectHitsAtEveryEdge();
  }
  // Centred in fullscreen, the same.
  window->ShowScaled(1, true);
  EXPECT_NE(window->Scale().origin, QPoint());
  ExpectHitsAtEveryEdge();
}

// A screen reader is told where each hotspot is shown: at every scale its
// rectangle has the hotspot's size on the screen, and pointing at its middle
// finds that hotspot.
TEST_F(ScaledWindow, AScreenReaderSeesEachHotspotWhereItIsShown) {
  for (double scale : {1.0, 2.0, 3.0}) {
    window->ShowScaled(scale, false);
    g.hot.Clear();
    g.hot.Add(Surface::Tel, Hotspot{false, 10, 5, 20, 10, 2, "", "a", "", ""});
    QAccessibleInterface* tela = QAccessible::queryAccessibleInterface(W("Tela"));
    ASSERT_TRUE(tela);
    ASSERT_EQ(tela->childCount(), 1) << scale;
    const QRect r = tela->child(0)->rect();
    const double logical = window->Scale().Logical();
    EXPECT_NEAR(r.width(), 20 * logical, 1) << scale;
    EXPECT_NEAR(r.height(), 10 * logical, 1) << scale;
    const QPointF middle = W("Tela")->mapFromGlobal(QPointF(r.center()));
    QMouseEvent move(QEvent::MouseMove, middle, W("Tela")->mapToGlobal(middle), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(W("Tela"), &move);
    EXPECT_EQ(g.hot.current, 0) << scale;
  }
}

TEST_F(ScaledWindow, AtAWholeScaleEveryGamePixelIsABlockOfThePictureAtScale1) {
  window->ShowScaled(1, false);
  const QImage one = W("Tela")->grab().toImage().convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(one, g.d.Tela.pic.image);
  for (int n : {2, 3}) {
    window->ShowScaled(n, false);
    const QImage big = W("Tela")->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(big.size(), one.size() * n);
    int wrong = 0;
    for (int y = 0; y < big.height(); ++y)
      for (int x = 0; x < big.width(); ++x) wrong += big.pixel(x, y) != one.pixel(x / n, y / n);
    EXPECT_EQ(wrong, 0) << "scale " << n;
  }
}

// What reaches the screen: the window paints its blocks itself, only where
// the picture screen is to be seen (here the message box lies over it).
TEST_F(ScaledWindow, OnTheScreenTooEveryGamePixelIsABlockAndOverlapsStay) {
  g.d.Msg.top = 200;
  g.d.Msg.colour = 0xFF0000C0;
  g.d.Msg.text.clear();
  g.shell.settings.scale = {ScaleChoice::Whole, 1};
  Show();
  window->ShowScaled(2, false);
  const QPoint corner = window->mapToGlobal(QPoint());
  const QRect visible = QRect(corner, window->size()) & window->screen()->geometry();
  QImage screen;
  auto grab = [&] {
    screen = window->screen()
                 ->grabWindow(0, visible.x(), visible.y(), visible.width(), visible.height())
                 .toImage()
                 .convertToFormat(QImage::Format_RGB32);
  };
  // The picture screen at window pixels 20, 20 on; the message box over it
  // from picture row 200 (window 420) on.
  auto expected = [&](int x, int y) -> QRgb {
    const int gx = x / 2 - 10, gy = y / 2 - 10;
    if (gy >= 200 && gx < 670) return 0xFF0000C0;
    return g.d.Tela.pic.image.pixel(gx, gy);
  };
  const QPoint at0 = corner - visible.topLeft();
  Wait([&] {
    grab();
    return screen.pixel(at0.x() + 21, at0.y() + 21) == expected(21, 21);
  });
  int wrong = 0;
  for (int y = 20; y < 20 + 560 && at0.y() + y < screen.height(); ++y)
    for (int x = 20; x < 20 + 1340 && at0.x() + x < screen.width(); ++x)
      wrong += screen.pixel(at0.x() + x, at0.y() + y) != expected(x, y);
  EXPECT_EQ(wrong, 0);
}

// What the screen shows of the window now, and after the window and every
// widget in it were painted whole: a repaint of only what changed must leave
// exactly the pixels of a whole one.
void ExpectAsAfterAWholeRepaint(MainWindow& window, const std::string& what) {
  QApplication::processEvents();
  const QRect visible =
      QRect(window.mapToGlobal(QPoint()), window.size()) & window.screen()->geometry();
  auto screen = [&] {
    return window.screen()
        ->grabWindow(0, visible.x(), visible.y(), visible.width(), visible.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
  };
  const QImage partly = screen();
  for (QWidget* w : window.findChildren<QWidget*>()) w->update();
  window.update();
  QApplication::processEvents();
  const QImage whole = screen();
  ASSERT_EQ(partly.size(), whole.size()) << what;
  int wrong = 0;
  for (int y = 0; y < whole.height(); ++y)
    for (int x = 0; x < whole.width(); ++x) wrong += partly.pixel(x, y) != whole.pixel(x, y);
  EXPECT_EQ(wrong, 0) << what;
}

// The rain repaints only where drops can show, and the overlay's old and new
// places; a map move scrolls what is on the screen and paints the strip that
// comes in; any part repainted writes its blocks, whole or cut, as a whole
// repaint does.
TEST_F(ScaledWindow, PartialRepaintsLeaveTheScreenAsAWholeRepaintWould) {
  g.s.mode = ScreenMode::Picture;
  for (int y = 0; y < 280; ++y)
    for (int x = 0; x < 670; ++x)
      g.d.BufTela.image.setPixel(x, y, qRgb(x * 5 % 256, y * 3 % 256, (x + y) & 255));
  // Streaks on a transparent layer; a mask that lets rain show through a
  // pane in a brown frame, and white (the background) elsewhere.
  QImage drops(670, 280, QImage::Format_RGB32);
  drops.fill(kMagenta);
  for (int i = 0; i < 300; ++i)
    for (int k = 0; k < 9; ++k) drops.setPixel(i * 7919 % 670, i * 104729 % 271 + k, 0xFFC8D8F0);
  QImage mask(670, 280, QImage::Format_RGB32);
  mask.fill(kWhite);
  for (int y = 40; y < 150; ++y)
    for (int x = 300; x < 460; ++x)
      mask.setPixel(x, y, x < 306 || x >= 454 || y < 46 || y >= 144 ? 0xFF804020 : kMagenta);
  ASSERT_TRUE(drops.save(QString::fromStdString(Path("gotas.bmp")), "BMP"));
  ASSERT_TRUE(mask.save(QString::fromStdString(Path("janela.bmp")), "BMP"));
  g.d.Hud.pic.SetSize(30, 20, 0xFFFFFF00);
  g.shell.settings.scale = {ScaleChoice::Whole, 1};
  Show();

  const struct {
    double scale;
    bool masked, overlay;
  } rains[] = {
      {2, false, false}, {3, false, true}, {2, true, true}, {3, true, false}, {1.5, true, true}};
  for (const auto& r : rains) {
    window->ShowScaled(r.scale, false);
    g.hudOn = r.overlay;
    g.hudX = g.hudY = 20;
    RunLines({"chuva= gotas.bmp", r.masked ? "chuva= mask,janela.bmp" : "chuva= mask,off",
              "chuva= time,0", "chuva= on"});
    for (int frame = 0; frame < 4; ++frame) {
      RainFrame(g);
      g.hudX += 7;  // the overlay moves between frames
      QApplication::processEvents();
    }
    ExpectAsAfterAWholeRepaint(*window, "rain at scale " + QString::number(r.scale).toStdString() +
                                            (r.masked ? ", masked" : "") +
                                            (r.overlay ? ", with the overlay" : ""));
  }
  RunLines({"chuva= off"});
  // A repaint that begins and ends inside blocks (a widget's edge over the
  // picture need not fall between game pixels).
  window->ShowScaled(3, false);
  QApplication::processEvents();
  W("Tela")->update(QRect(7, 5, 50, 31));
  ExpectAsAfterAWholeRepaint(*window, "a part cutting blocks at scale 3");

  QImage map(1200, 900, QImage::Format_RGB32);
  for (int y = 0; y < 900; ++y)
    for (int x = 0; x < 1200; ++x) map.setPixel(x, y, qRgb(x % 256, y % 256, (x ^ y) & 255));
  g.d.MapJog.pic.image = map;
  g.d.MapJog.width = 1200;
  g.d.MapJog.height = 900;
  g.d.Sbc1.width = 670;
  g.d.Sbc1.height = 400;
  g.map.scrollX = g.map.scrollY = 300;
  g.Act([this] { ToggleMapPage(g); });
  for (int n : {2, 3}) {
    window->ShowScaled(n, false);
    MapMousePress(g, 600, 500);
    for (const QPoint& to : {QPoint(605, 497), QPoint(590, 510), QPoint(591, 510)}) {
      MapMouseMove(g, to.x(), to.y());
      QApplication::processEvents();
    }
    MapMouseRelease(g);
    ExpectAsAfterAWholeRepaint(*window, "map at scale " + std::to_string(n));
  }
}

TEST_F(ScaledWindow, DraggingTheBackgroundMovesTheWindowByWholeGamePixels) {
  g.shell.settings.scale = {ScaleChoice::Whole, 2};
  g.d.Abok0.width = g.d.Imp.width = 500;
  g.d.Abok0.height = g.d.Imp.height = 300;
  g.d.Abok1.visible = g.d.Abok2.visible = false;
  Show();
  QWidget* imp = W("Imp");
  auto mouse = [&](QEvent::Type type, QPoint at) {
    QMouseEvent e(type, QPointF(at), imp->mapToGlobal(QPointF(at)),
                  type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                  Qt::NoModifier);
    QApplication::sendEvent(imp, &e);
  };
  const QPoint start = window->pos();
  // Screen pixels 301, 201 are game pixel 150, 100; 341, 221 are 170, 110.
  mouse(QEvent::MouseButtonPress, {301, 201});
  mouse(QEvent::MouseMove, {341, 221});
  mouse(QEvent::MouseButtonRelease, {341, 221});
  Wait([&] { return window->pos() == start + QPoint(40, 20); });
  EXPECT_EQ(window->pos(), start + QPoint(40, 20));
  // Within one game pixel the window stays.
  mouse(QEvent::MouseButtonPress, {300, 200});
  mouse(QEvent::MouseMove, {301, 201});
  mouse(QEvent::MouseButtonRelease, {301, 201});
  QApplication::processEvents();
  EXPECT_EQ(window->pos(), start + QPoint(40, 20));
}

// The program's own notice (e.g. nothing to undo) grows with the game, and
// keeps its place at the window's foot.
TEST_F(ScaledWindow, TheNoticeGrowsWithTheScale) {
  g.shell.settings.scale = {ScaleChoice::Whole, 1};
  Show();
  QSize at1;
  for (int n : {1, 2}) {
    window->ShowScaled(n, false);
    window->ShowNotice("Nada para desfazer.");
    const auto* notice = window->findChild<QWidget*>("notice");
    ASSERT_NE(notice, nullptr);
    if (n == 1) at1 = notice->size();
    EXPECT_NEAR(notice->height(), at1.height() * n, 2) << "scale " << n;
    EXPECT_NEAR(notice->width(), at1.width() * n, 6) << "scale " << n;
    EXPECT_EQ(window->height() - notice->geometry().bottom() - 1, 16 * n) << "scale " << n;
  }
}

TEST_F(ScaledWindow, FullscreenAndBackGiveBackPlaceSizeAndOutline) {
  g.d.windowShaped = true;
  g.d.windowRegion = {QRect(100, 0, 700, 10), QRect(0, 10, 900, 410)};
  g.shell.settings.scale = {ScaleChoice::Whole, 1};
  Show();
  const QRect before = window->geometry();
  // Centred in the available area: as much room left as right, above as
  // below (to a pixel where the rooms' difference is odd).
  const QRect area = window->screen()->availableGeometry();
  EXPECT_LE(std::abs((before.left() - area.left()) - (area.right() - before.right())), 1);
  EXPECT_LE(std::abs((before.top() - area.top()) - (area.bottom() - before.bottom())), 1);
  const QRegion outline = window->mask();
  ASSERT_EQ(outline, QRegion(QRect(100, 0, 700, 10)) + QRegion(QRect(0, 10, 900, 410)));
  const QRect screen = window->screen()->geometry();

  for (auto key : {std::pair{Qt::Key_F11, Qt::NoModifier}, {Qt::Key_Return, Qt::AltModifier}}) {
    Key(key.first, key.second);
    Wait([&] { return window->geometry() == screen; });
    EXPECT_TRUE(window->Fullscreen());
    EXPECT_EQ(window->geometry(), screen);
    EXPECT_TRUE(window->mask().isEmpty());
    // The game centred at the largest whole scale, on black.
    const int n = std::min(screen.width() / 900, screen.height() / 420);
    EXPECT_EQ(window->Scale().map.Scale(), n);
    EXPECT_EQ(W("Abok0")->geometry(), QRect((screen.width() - 900 * n) / 2,
                                            (screen.height() - 420 * n) / 2, 900 * n, 420 * n));
    // The surround is black, also where the outline cuts the game away
    // (game pixel 50, 5), and the game shows inside it (50, 15).
    const QImage shown = window->grab().toImage();
    const QPoint game = W("Abok0")->pos();
    EXPECT_EQ(shown.pixel(2, 2) | 0xFF000000, 0xFF000000);
    EXPECT_EQ(shown.pixel(game + QPoint(50, 5) * n) | 0xFF000000, 0xFF000000);
    EXPECT_NE(shown.pixel(game + QPoint(50, 15) * n) | 0xFF000000, 0xFF000000);

    Key(key.first, key.second);
    Wait([&] { return window->geometry() == before; });
    EXPECT_FALSE(window->Fullscreen());
    EXPECT_EQ(window->geometry(), before);
    EXPECT_EQ(window->mask(), outline);
    EXPECT_EQ(W("Abok0")->geometry(), QRect(0, 0, 900, 420));
  }
}

TEST_F(ScaledWindow, TheScreenshotIsTheWindowAtScale1WithItsOutlineCutAway) {
  g.d.Msg.text = "Uma mensagem \xE0 luz do dia.";
  g.d.lbFim.text = "Encerrar";
  g.d.windowShaped = true;
  g.d.windowRegion = {QRect(100, 0, 700, 10), QRect(0, 10, 900, 410)};
  window->ShowScaled(1, false);
  QImage one = window->grab().toImage().convertToFormat(QImage::Format_ARGB32);
  one.setDevicePixelRatio(1);  // screen pixels, on any desktop
  ASSERT_EQ(one.size(), QSize(900, 420));
  const QRegion kept = QRegion(QRect(100, 0, 700, 10)) + QRegion(QRect(0, 10, 900, 410));

  for (auto [scale, full] : {std::pair{2.0, false}, {1.25, false}, {1.0, true}}) {
    window->ShowScaled(scale, full);
    const QImage shot = window->Screenshot();
    ASSERT_EQ(shot.size(), QSize(900, 420)) << scale;
    int wrong = 0;
    for (int y = 0; y < 420; ++y)
      for (int x = 0; x < 900; ++x) {
        const QRgb want = kept.contains(QPoint(x, y)) ? one.pixel(x, y) : 0;
        wrong += shot.pixel(x, y) != want;
      }
    EXPECT_EQ(wrong, 0) << "scale " << scale << (full ? " fullscreen" : "");
    if (wrong) {
      one.save(QString("/tmp/shot-one.png"));
      shot.save(QString("/tmp/shot-%1.png").arg(scale));
    }
    // The window itself is as it was.
    if (!full) {
      EXPECT_EQ(W("Abok0")->size(), window->Scale().LogicalSize(QSize(900, 420)));
    }
  }
}

// The demo's outline is rows of one game pixel at its rounded corners; on
// a desktop scaled 2x each is half a logical pixel high, and the mask keeps
// every logical pixel whose screen pixels are all inside, and no other.
TEST(WindowOutline, RowsOfOneGamePixelKeepTheirShapeOnAScaledDesktop) {
  const std::vector<QRect> rows = {QRect(4, 0, 92, 1), QRect(2, 1, 96, 1), QRect(1, 2, 98, 1),
                                   QRect(0, 3, 100, 1), QRect(0, 4, 100, 96)};
  WindowScale one;
  QRegion all;
  for (const QRect& r : rows) all += r;
  EXPECT_EQ(one.Outline(rows), all);
  WindowScale scaled;
  scaled.dpr = 2;
  const QRegion mask = scaled.Outline(rows);
  const struct {
    QPoint logical;
    bool kept;
  } points[] = {{{2, 0}, true},   {{1, 0}, false},   {{47, 0}, true},  {{48, 0}, false},
                {{1, 1}, true},   {{0, 1}, false},   {{0, 2}, true},   {{25, 25}, true},
                {{49, 49}, true}, {{50, 10}, false}, {{10, 50}, false}};
  for (const auto& p : points)
    EXPECT_EQ(mask.contains(p.logical), p.kept) << p.logical.x() << ", " << p.logical.y();
}

// Run with QT_SCALE_FACTOR=2 (a test of its own, with the screenshot's):
// the desktop's scale does not change the game's pixels, screen pixels
// count.
TEST_F(ScaledWindow, OnAScaledDesktopScreenPixelsAreTheGamesPixels) {
  if (window->devicePixelRatio() != 2) GTEST_SKIP() << "needs a desktop scaled 2x";
  Show();
  const QSize room = ScreenRoom{window->screen()->availableGeometry().size(), 2}.Device();
  const int n = std::min(room.width() / 900, room.height() / 420);
  EXPECT_EQ(window->Scale().map.Scale(), n);
  EXPECT_EQ(window->size(), QSize(900 * n, 420 * n) / 2);
  const QImage shown = W("Tela")->grab().toImage().convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(shown.size(), QSize(670, 280) * n);
  int wrong = 0;
  for (int y = 0; y < shown.height(); ++y)
    for (int x = 0; x < shown.width(); ++x)
      wrong += shown.pixel(x, y) != g.d.Tela.pic.image.pixel(x / n, y / n);
  EXPECT_EQ(wrong, 0);
  // Odd scales put game pixels across the desktop's pixels.
  for (double scale : {1.0, 3.0, 1.5}) {
    window->ShowScaled(scale, false);
    ExpectHitsAtEveryEdge();
  }
}

}  // namespace
}  // namespace kv
