/*
 * Builds the borderless updater window from three child labels (background, status line and exit
 * button) and serves as the UpdaterUi that RunUpdate drives. The work runs on the GUI thread
 * inside a single-shot timer, so ShowStatus and KeepGoing each run pending events to keep the
 * window painting and answering the mouse meanwhile. Mouse events on every label reach
 * eventFilter, which was installed on all three in the constructor. The background and status line
 * drag the window; a release on the button sets exitPressed_, which KeepGoing then reports.
 */
#include "updater/updater_window.h"

#include <QApplication>
#include <QMouseEvent>
#include <QRegion>
#include <QScreen>

#include "screens/canvas.h"
#include "screens/shape.h"

namespace kv {

// The labels are children of the window, so they are deleted with it; both button pictures are
// loaded once here and swapped on press and release.
UpdaterWindow::UpdaterWindow(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint),
      imp_(new QLabel(this)),
      stk_(new QLabel(this)),
      btFim_(new QLabel(this)),
      btUp_(":/novaxe/btfim-up.png"),
      btDw_(":/novaxe/btfim-dw.png") {
  setWindowTitle(QString::fromUtf8("Atualizador"));
  const QPixmap background(":/novaxe/fundo.png");
  const int w = 391, h = 92;
  setFixedSize(w, h);
  imp_->setGeometry(0, 0, w, h);
  imp_->setPixmap(background);
  imp_->setCursor(Qt::SizeAllCursor);

  stk_->setGeometry(10, 52, 371, 22);
  QFont font("Arial");
  font.setPixelSize(15);
  font.setBold(true);
  stk_->setFont(font);
  stk_->setStyleSheet("color: #00FF00; background: transparent;");
  stk_->setCursor(Qt::SizeAllCursor);

  btFim_->setPixmap(btUp_);
  // The button takes the size of its up picture, and the down picture is shown within that same
  // geometry.
  btFim_->setGeometry(339, 8, btUp_.width(), btUp_.height());
  btFim_->setToolTip(QString::fromUtf8("Encerra"));

  // The window takes the outline of its background picture.
  QRegion region;
  // The rectangles are united into one region; outside it the window is neither drawn nor clicked.
  for (const QRect& r : RegionFromPicture(background.toImage(), w, h)) region += r;
  setMask(region);

  for (QWidget* c :
       {static_cast<QWidget*>(imp_), static_cast<QWidget*>(stk_), static_cast<QWidget*>(btFim_)})
    c->installEventFilter(this);
}

void UpdaterWindow::ShowCentred() {
  // screen() may be null, and then the window is shown wherever Qt places it.
  if (QScreen* s = screen())
    move(s->availableGeometry().center() - QPoint(width() / 2, height() / 2));
  show();
}

void UpdaterWindow::ShowStatus(const std::string& text) {
  stk_->setText(ToQt(text));
  // Paints the new text at once, though the work keeps the event loop busy.
  QCoreApplication::processEvents();
}

bool UpdaterWindow::KeepGoing() {
  // A release on the exit button can only be delivered here or in ShowStatus; once exitPressed_ is
  // set it stays true.
  QCoreApplication::processEvents();
  return !exitPressed_;
}

bool UpdaterWindow::eventFilter(QObject* watched, QEvent* event) {
  const auto type = event->type();
  if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove &&
      type != QEvent::MouseButtonRelease)
    return QWidget::eventFilter(watched, event);
  const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
  if (watched == btFim_) {
    if (type == QEvent::MouseButtonPress) btFim_->setPixmap(btDw_);
    if (type == QEvent::MouseButtonRelease) {
      btFim_->setPixmap(btUp_);
      // Paints the up picture before the work can see exitPressed_ and end.
      QCoreApplication::processEvents();
      exitPressed_ = true;
    }
    // Every mouse event on the button is consumed, so pressing it never starts a drag.
    return true;
  }
  if (type == QEvent::MouseButtonPress) {
    dragging_ = true;
    dragFrom_ = at;
  } else if (type == QEvent::MouseMove && dragging_) {
    // The control moves with the window, so the offset from the press
    // point is the whole step.
    const QPoint step = at - dragFrom_;
    // Press at (20,5), move to (50,15): step (30,10), and the window moves by that much.
    if (!step.isNull()) move(pos() + step);
  } else if (type == QEvent::MouseButtonRelease) {
    dragging_ = false;
  }
  return true;
}

}  // namespace kv
