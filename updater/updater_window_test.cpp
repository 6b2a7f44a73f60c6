// The updater's window on a real display: its outline, dragging, the exit
// button and the status line.
#include "updater/updater_window.h"

#include <QApplication>
#include <QMouseEvent>
#include <QRegion>

#include <gtest/gtest.h>

#include "screens/shape.h"

namespace kv {
namespace {

void Mouse(QWidget* w, QEvent::Type type, QPoint at) {
  const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
  QMouseEvent e(type, at, w->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}

TEST(UpdaterWindow, TakesTheOutlineOfItsBackgroundPicture) {
  UpdaterWindow w;
  w.ShowCentred();
  EXPECT_EQ(w.size(), QSize(391, 92));
  EXPECT_EQ(w.windowTitle(), "Atualizador");
  EXPECT_TRUE(w.windowFlags() & Qt::FramelessWindowHint);
  const QImage picture(":/novaxe/fundo.png");
  ASSERT_EQ(picture.size(), QSize(391, 92));
  QRegion expected;
  for (const QRect& r : RegionFromPicture(picture, 391, 92)) expected += r;
  EXPECT_EQ(w.mask(), expected);
  // The rounded corners are cut away; the middle and the exit button stay.
  EXPECT_FALSE(w.mask().contains(QPoint(0, 0)));
  EXPECT_FALSE(w.mask().contains(QPoint(390, 91)));
  EXPECT_TRUE(w.mask().contains(QPoint(195, 46)));
  EXPECT_TRUE(w.mask().contains(w.btFim()->geometry().center()));
}

TEST(UpdaterWindow, DraggedByItsPictureOrItsStatusLine) {
  UpdaterWindow w;
  w.ShowCentred();
  for (QLabel* by : {w.Imp(), w.Stk()}) {
    SCOPED_TRACE(by == w.Imp() ? "Imp" : "Stk");
    const QPoint start = w.pos();
    Mouse(by, QEvent::MouseMove, QPoint(40, 10));  // no press: no drag
    EXPECT_EQ(w.pos(), start);
    Mouse(by, QEvent::MouseButtonPress, QPoint(20, 5));
    Mouse(by, QEvent::MouseMove, QPoint(50, 15));
    EXPECT_EQ(w.pos(), start + QPoint(30, 10));
    Mouse(by, QEvent::MouseButtonRelease, QPoint(20, 5));
    Mouse(by, QEvent::MouseMove, QPoint(60, 60));
    EXPECT_EQ(w.pos(), start + QPoint(30, 10));
  }
}

TEST(UpdaterWindow, TheExitButtonShowsItsPressedLookAndEndsTheWork) {
  UpdaterWindow w;
  w.ShowCentred();
  const QImage up(":/novaxe/btfim-up.png"), down(":/novaxe/btfim-dw.png");
  ASSERT_FALSE(up.isNull());
  ASSERT_NE(up, down);
  auto shown = [&w] {
    return w.btFim()->pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
  };
  EXPECT_EQ(shown(), up.convertToFormat(QImage::Format_ARGB32));
  EXPECT_TRUE(w.KeepGoing());
  Mouse(w.btFim(), QEvent::MouseButtonPress, QPoint(5, 5));
  EXPECT_EQ(shown(), down.convertToFormat(QImage::Format_ARGB32));
  EXPECT_TRUE(w.KeepGoing());
  Mouse(w.btFim(), QEvent::MouseButtonRelease, QPoint(5, 5));
  EXPECT_EQ(shown(), up.convertToFormat(QImage::Format_ARGB32));
  EXPECT_FALSE(w.KeepGoing());
  EXPECT_EQ(w.btFim()->toolTip(), "Encerra");
}

TEST(UpdaterWindow, TheStatusLineShowsTheGamesTexts) {
  UpdaterWindow w;
  w.ShowStatus("Atualiza\xE7\xE3o do kelvoria...");
  EXPECT_EQ(w.Stk()->text(), QString::fromUtf8("Atualização do kelvoria..."));
  EXPECT_EQ(w.Stk()->geometry(), QRect(10, 52, 371, 22));
}

}  // namespace
}  // namespace kv
