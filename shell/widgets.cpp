#include "shell/widgets.h"

#include <QMouseEvent>
#include <QPaintEngine>
#include <QPainter>
#include <QPen>
#include <QScrollBar>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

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

const QImage& PictureWidget::Stretched(const QImage& img, QSize frame) {
  if (img.size() == frame) return img;
  if (stretchedFrom_ != img.cacheKey() || stretched_.size() != frame) {
    stretched_ = img.scaled(frame, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    stretchedFrom_ = img.cacheKey();
  }
  return stretched_;
}

void PictureWidget::Place(const WindowScale& scale, const Placement& place) {
  if (scale_ == &scale && place_.device == place.device && place_.logical == place.logical &&
      place_.game == place.game)
    return;
  scale_ = &scale;
  place_ = place;
  // A frame that does not fill the widget's last logical pixels leaves
  // them to the parent.
  const bool fills = place.device.size() == place.logical.size() * scale.dpr;
  setAttribute(Qt::WA_OpaquePaintEvent, !c_.pic.transparent && fills);
  update();
}

QPoint PictureWidget::GamePos(const QMouseEvent* e) const {
  if (!scale_) return e->position().toPoint();
  return scale_->GameAt(place_, e->position());
}

QRect PictureWidget::WidgetRect(const QRect& picture) const {
  if (!scale_) return picture;
  // As the picture is painted: its screen pixels, then the widget's.
  const QRect device =
      scale_->map.DeviceRect(picture.translated(place_.game)).translated(place_.origin);
  const double dpr = scale_->dpr;
  const QPointF corner = QPointF(device.topLeft()) / dpr - QPointF(place_.logical.topLeft());
  return QRectF(corner, QSizeF(device.size()) / dpr).toAlignedRect();
}

namespace {

// A picture at a whole scale written straight into the raster image the
// painter paints on (the window's backing store): each game pixel an n x n
// block, only where the painter may paint. Qt's scaled drawing takes a
// fixed-point step for every screen pixel; this writes each screen row of a
// picture row once and copies it n - 1 times, a few times faster at the
// scales of a large screen. `at` is the picture's corner and `clip` the
// frame, both in the painter's device pixels. False, and nothing drawn,
// where the painter paints on anything else (a grab, a picture of the
// window): Qt's own drawing serves there.
bool DrawBlocks(QPainter& p, const QImage& img, QPoint at, int n, const QRect& clip) {
  QPaintEngine* engine = p.paintEngine();
  if (!engine || engine->type() != QPaintEngine::Raster || n < 2) return false;
  QPaintDevice* device = engine->paintDevice();
  if (!device || device->devType() != QInternal::Image) return false;
  auto* target = static_cast<QImage*>(device);
  const QImage::Format f = target->format();
  if (f != QImage::Format_RGB32 && f != QImage::Format_ARGB32_Premultiplied &&
      f != QImage::Format_ARGB32)
    return false;
  if (img.format() != QImage::Format_RGB32) return false;  // opaque pixels only
  const QTransform t = p.deviceTransform();
  if (t.type() > QTransform::TxTranslate) return false;
  const QPoint shift(qRound(t.dx()), qRound(t.dy()));
  const QRect picture = QRect(at, img.size() * n).translated(shift);
  QRegion region = engine->systemClip();
  if (region.isEmpty()) region = target->rect();
  region &= clip.translated(shift) & picture & target->rect();
  std::vector<QRgb> line;
  for (const QRect& r : region) {
    line.resize(static_cast<size_t>(r.width()));
    int lastRow = -1;
    QRgb* lastOut = nullptr;
    for (int y = r.top(); y <= r.bottom(); ++y) {
      const int row = (y - picture.top()) / n;
      auto* out = reinterpret_cast<QRgb*>(target->scanLine(y)) + r.left();
      if (row == lastRow) {
        std::memcpy(out, lastOut, line.size() * sizeof(QRgb));
        continue;
      }
      const QRgb* in = reinterpret_cast<const QRgb*>(img.constScanLine(row));
      int x = r.left() - picture.left(), sx = x / n, left = n - x % n;
      for (QRgb& px : line) {
        px = in[sx] | 0xFF000000u;
        if (--left == 0) {
          ++sx;
          left = n;
        }
      }
      std::memcpy(out, line.data(), line.size() * sizeof(QRgb));
      lastRow = row;
      lastOut = out;
    }
  }
  return true;
}

}  // namespace

void PictureWidget::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const Canvas& pic = c_.pic;
  // Drawn in screen pixels, so that the toolkit's own scaling (a desktop
  // scale factor) never smooths the game's pixels a second time.
  const double screen = p.deviceTransform().m11();
  WindowScale one;  // not placed yet: one game pixel per logical pixel
  one.map = ScaleMap(screen);
  one.dpr = screen;
  const WindowScale& scale = scale_ ? *scale_ : one;
  const Placement place = scale_ ? place_ : one.Place(QPoint(), size(), false);
  const QPoint corner(qRound(place.logical.x() * screen), qRound(place.logical.y() * screen));
  const QRect frame = place.device.translated(-corner);
  p.setWorldTransform(QTransform::fromScale(1 / screen, 1 / screen));
  p.setClipRect(frame);
  const QImage* img = pic.Empty() ? nullptr : pic.transparent ? &Keyed() : &pic.image;
  QRect at;  // the picture's screen pixels
  if (img && c_.stretch) {
    img = &Stretched(*img, QSize(c_.width, c_.height));
    at = frame;
  } else if (img) {
    at = scale.map.DeviceRect(QRect(place.game, img->size())).translated(place.origin - corner);
  }
  // The control's colour where no opaque picture covers the frame.
  if (!pic.transparent) {
    const QRegion bare = QRegion(frame) - (img ? QRegion(at) : QRegion());
    for (const QRect& r : bare) p.fillRect(r, QColor::fromRgb(c_.colour));
  }
  // Whole scales: every game pixel an exact block; fractions may smooth.
  const int whole = scale.map.Whole();
  if (img) {
    p.setRenderHint(QPainter::SmoothPixmapTransform, whole == 0);
    if (at.size() == img->size())
      p.drawImage(at.topLeft(), *img);
    else if (!(whole && at.size() == img->size() * whole && !pic.transparent &&
               DrawBlocks(p, *img, at.topLeft(), whole, frame)))
      p.drawImage(at, *img);
  }
  if (!focusFrame_.isEmpty()) {
    // Yellow inside black, a little outside the rectangle: seen on any
    // picture, and not hiding the hotspot's own edge. Its lines grow with
    // the game's pixels.
    const QRect r = scale.map.DeviceRect(focusFrame_.adjusted(-4, -4, 4, 4).translated(place.game))
                        .translated(place.origin - corner);
    const int line = std::max(2, qRound(2 * screen * std::max(1, whole)));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::black, line));
    p.drawRect(r);
    p.setPen(QPen(QColor(255, 255, 0), line));
    p.drawRect(r.adjusted(line, line, -line, -line));
  }
}

void PictureWidget::SetFocusFrame(const QRect& r) {
  if (r == focusFrame_) return;
  // At any scale the old frame and the new one are painted over.
  focusFrame_ = r;
  update();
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

void ScrollBoxWidget::StyleBars(QRgb colour, double logical) {
  // The canvas box has 1-pixel buttons and no horizontal bar; the map box
  // 8-pixel buttons on both bars. Both follow the thumb while it is dragged.
  // Every size grows with the window's scale.
  const bool canvas = c_.name == "Sbox2";
  auto px = [logical](int game) {
    return std::max(1, static_cast<int>(std::lround(game * logical)));
  };
  const int button = px(canvas ? 1 : 8), bar = px(8);
  const QString col = QColor::fromRgb(colour).name();
  setStyleSheet(
      QString("QScrollBar:vertical { width: %3px; background: %1; margin: %2px 0 %2px 0; }"
              "QScrollBar:horizontal { height: %3px; background: %1; margin: 0 %2px 0 %2px; }"
              "QScrollBar::handle { background: #A0A0A0; min-height: %3px; min-width: %3px; }"
              "QScrollBar::add-line:vertical { height: %2px; subcontrol-position: bottom;"
              " subcontrol-origin: margin; background: %1; }"
              "QScrollBar::sub-line:vertical { height: %2px; subcontrol-position: top;"
              " subcontrol-origin: margin; background: %1; }"
              "QScrollBar::add-line:horizontal { width: %2px; subcontrol-position: right;"
              " subcontrol-origin: margin; background: %1; }"
              "QScrollBar::sub-line:horizontal { width: %2px; subcontrol-position: left;"
              " subcontrol-origin: margin; background: %1; }")
          .arg(col)
          .arg(button)
          .arg(bar));
  setHorizontalScrollBarPolicy(canvas ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  verticalScrollBar()->setTracking(true);
  horizontalScrollBar()->setTracking(true);
}

}  // namespace kv
