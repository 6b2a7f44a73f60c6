#pragma once
// The progress gauge of the options page: a bar in the control's font colour
// over its colour, filled to progress / maximum, without text. Paints from
// the model, so a changed progress only needs update().
#include <QWidget>

#include "screens/display.h"

namespace kv {

class GaugeWidget : public QWidget {
 public:
  GaugeWidget(const Control& c, QWidget* parent);
  // The bar's width in pixels for the model's progress.
  int BarWidth() const;

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  const Control& c_;
};

}  // namespace kv
