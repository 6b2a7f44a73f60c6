#include "shell/widgets.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPen>
#include <QScrollBar>

namespace kv {

Qt::CursorShape CursorOfKind(int kind) {
  switch (kind) {
    case 1:
      return Qt::DragMoveCursor;
    case 2:
      return Qt::PointingHandCursor;
    case 3:
      return Qt::SplitHCursor;
    case 4:
      return Qt::DragCopyCursor;
    case 5:
      return Qt::ForbiddenCursor;
    case 6:
      return Qt::SplitVCursor;
    case 7:
      return Qt::BusyCursor;
    case 8:
      return Qt::BlankCursor;
    case 9:
      return Qt::ForbiddenCursor;
    case 10:
      return Qt::WaitCursor;
    case 11:
      return Qt::CrossCursor;
    default:
      return Qt::ArrowCursor;
  }
}

// --- PictureWidget ------------------------------------------------------------

PictureWidget::PictureWidget(const Control& c, QWidget* parent) : QWidget(parent), c_(c) {
  // Every pixel is painted here (or deliberately left to the parent).
  setAttribute(Qt::WA_OpaquePaintEvent, !c.pic.transparent);
}

const QImage& PictureWidget::Keyed() {
  const QImage& src = c_.pic.image;
  if (keyedFrom_ != src.cacheKey() || keyed_.size() != src.size()) {
    keyed_ = src.convertToFormat(QImage::Format_ARGB32);
    const QRgb key = c_.pic.transparentColour & 0xFFFFFF;
    for (int y = 0; y < keyed_.height(); ++y) {
      auto* line = reinterpret_cast<QRgb*>(keyed_.scanLine(y));
      for (int x = 0; x < keyed_.width(); ++x)
        if ((line[x] & 0xFFFFFF) == key) line[x] = 0;
    }
    keyedFrom_ = src.cacheKey();
  }
  return keyed_;
}

void PictureWidget::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const Canvas& pic = c_.pic;
  if (!pic.transparent) p.fillRect(rect(), QColor::fromRgb(c_.colour));
  if (pic.Empty()) return;
  const QImage& img = pic.transparent ? Keyed() : pic.image;
  if (c_.stretch)
    p.drawImage(rect(), img);
  else
    p.drawImage(0, 0, img);
  if (!focusFrame_.isEmpty()) {
    // Yellow inside black, a little outside the rectangle: seen on any
    // picture, and not hiding the hotspot's own edge.
    const QRect r = focusFrame_.adjusted(-4, -4, 4, 4);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::black, 2));
    p.drawRect(r);
    p.setPen(QPen(QColor(255, 255, 0), 2));
    p.drawRect(r.adjusted(2, 2, -2, -2));
  }
}

void PictureWidget::SetFocusFrame(const QRect& r) {
  if (r == focusFrame_) return;
  // Both the old frame and the new one are painted over.
  if (!focusFrame_.isEmpty()) update(focusFrame_.adjusted(-6, -6, 6, 6));
  focusFrame_ = r;
  if (!focusFrame_.isEmpty()) update(focusFrame_.adjusted(-6, -6, 6, 6));
}

void PictureWidget::mousePressEvent(QMouseEvent* e) {
  if (onPress) onPress(e);
}
void PictureWidget::mouseMoveEvent(QMouseEvent* e) {
  if (onMove) onMove(e);
}
void PictureWidget::mouseReleaseEvent(QMouseEvent* e) {
  if (onRelease) onRelease(e);
}
void PictureWidget::mouseDoubleClickEvent(QMouseEvent* e) {
  if (onDoubleClick)
    onDoubleClick(e);
  else if (onPress)
    onPress(e);
}

// --- PageSetWidget ------------------------------------------------------------

PageSetWidget::PageSetWidget(int pages, QWidget* parent) : QWidget(parent) {
  for (int i = 0; i < pages; ++i) {
    auto* page = new QWidget(this);
    page->hide();
    pages_.push_back(page);
  }
}

void PageSetWidget::ShowPage(int active) {
  for (int i = 0; i < Pages(); ++i) pages_[i]->setVisible(i == active);
}

void PageSetWidget::resizeEvent(QResizeEvent*) {
  for (QWidget* p : pages_) p->setGeometry(rect());
}

// --- ScrollBoxWidget ----------------------------------------------------------

ScrollBoxWidget::ScrollBoxWidget(const Control& c, QWidget* parent)
    : QScrollArea(parent), c_(c), content_(new QWidget) {
  setFrameShape(QFrame::NoFrame);
  setWidgetResizable(false);
  setWidget(content_);
  content_->setAutoFillBackground(true);
}

void ScrollBoxWidget::StyleBars(QRgb colour) {
  // The canvas box has 1-pixel buttons and no horizontal bar; the map box
  // 8-pixel buttons on both bars. Both follow the thumb while it is dragged.
  const bool canvas = c_.name == "Sbox2";
  const int button = canvas ? 1 : 8;
  const QString col = QColor::fromRgb(colour).name();
  setStyleSheet(
      QString("QScrollBar:vertical { width: 8px; background: %1; margin: %2px 0 %2px 0; }"
              "QScrollBar:horizontal { height: 8px; background: %1; margin: 0 %2px 0 %2px; }"
              "QScrollBar::handle { background: #A0A0A0; min-height: 8px; min-width: 8px; }"
              "QScrollBar::add-line:vertical { height: %2px; subcontrol-position: bottom;"
              " subcontrol-origin: margin; background: %1; }"
              "QScrollBar::sub-line:vertical { height: %2px; subcontrol-position: top;"
              " subcontrol-origin: margin; background: %1; }"
              "QScrollBar::add-line:horizontal { width: %2px; subcontrol-position: right;"
              " subcontrol-origin: margin; background: %1; }"
              "QScrollBar::sub-line:horizontal { width: %2px; subcontrol-position: left;"
              " subcontrol-origin: margin; background: %1; }")
          .arg(col)
          .arg(button));
  setHorizontalScrollBarPolicy(canvas ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  verticalScrollBar()->setTracking(true);
  horizontalScrollBar()->setTracking(true);
}

}  // namespace kv
