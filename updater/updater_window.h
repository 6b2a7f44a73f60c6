#pragma once
// The updater's small window, "Atualizador": 391 x 92, borderless, in the
// outline of its background picture (magenta cut away), dragged by the
// background or the status line, with an exit button.
#include <QLabel>
#include <QPixmap>
#include <QPoint>
#include <QWidget>

#include "updater/update.h"

namespace kv {

class UpdaterWindow : public QWidget, public UpdaterUi {
 public:
  explicit UpdaterWindow(QWidget* parent = nullptr);

  void ShowCentred();
  // UpdaterUi.
  void ShowStatus(const std::string& text) override;
  bool KeepGoing() override;

  bool exitPressed() const { return exitPressed_; }
  QLabel* Imp() const { return imp_; }
  QLabel* Stk() const { return stk_; }
  QLabel* btFim() const { return btFim_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QLabel* imp_;
  QLabel* stk_;
  QLabel* btFim_;
  QPixmap btUp_, btDw_;
  bool dragging_ = false;
  QPoint dragFrom_;  // the press point within the dragged control
  bool exitPressed_ = false;
};

}  // namespace kv
