#include "shell/gauge_widget.h"

#include <QPainter>
#include <algorithm>

namespace kv {

GaugeWidget::GaugeWidget(const Control& c, QWidget* parent) : QWidget(parent), c_(c) {}

int GaugeWidget::BarWidth() const {
  // A maximum of 0 or less shows an empty bar instead of dividing by it.
  if (c_.maximum <= 0) return 0;
  const int done = std::clamp(c_.progress, 0, c_.maximum);
  return static_cast<int>(static_cast<long long>(width()) * done / c_.maximum);
}

void GaugeWidget::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), QColor::fromRgb(c_.colour));
  p.fillRect(QRect(0, 0, BarWidth(), height()), QColor::fromRgb(c_.font.colour));
}

}  // namespace kv
