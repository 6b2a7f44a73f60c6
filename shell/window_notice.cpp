// The program's own notices over the game: a line of text in a dark box at
// the foot of the window, gone after a moment or at the next notice.
#include <QLabel>
#include <QTimer>
#include <algorithm>

#include "screens/canvas.h"
#include "shell/main_window.h"

namespace kv {

namespace {
constexpr int kShownMs = 2500;
constexpr int kMargin = 16;
}  // namespace

void MainWindow::ShowNotice(const std::string& text) {
  if (!notice_) {
    notice_ = new QLabel(this);
    notice_->setObjectName("notice");
    notice_->setAlignment(Qt::AlignCenter);
    notice_->setAttribute(Qt::WA_TransparentForMouseEvents);
    noticeTimer_ = new QTimer(this);
    noticeTimer_->setSingleShot(true);
    connect(noticeTimer_, &QTimer::timeout, notice_, &QLabel::hide);
  }
  // Sized in game pixels like the rest of the window, so the box keeps its
  // place and weight at every scale.
  notice_->setStyleSheet(
      QString("QLabel { background: rgba(20, 20, 20, 220); color: white; border-radius: %1px;"
              " padding: %2px %3px; font-size: %4px; }")
          .arg(look_.Length(6))
          .arg(look_.Length(8))
          .arg(look_.Length(16))
          .arg(look_.Length(15)));
  notice_->setText(ToQt(text));
  notice_->adjustSize();
  notice_->move((width() - notice_->width()) / 2,
                std::max(0, height() - notice_->height() - look_.Length(kMargin)));
  notice_->raise();
  notice_->show();
  noticeTimer_->start(kShownMs);
}

std::string MainWindow::NoticeShown() const {
  return notice_ && notice_->isVisible() ? FromQt(notice_->text()) : std::string();
}

}  // namespace kv
