#pragma once
// What the window tests share: waiting for the window system without a
// fixed sleep, and a window shown and exposed before a test looks at it.
#include <gtest/gtest.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QWindow>
#include <functional>

#include "shell/main_window.h"

namespace kv::testing {

// Lets events run until `done` holds, or three seconds have gone.
inline void WaitFor(const std::function<bool()>& done) {
  QElapsedTimer t;
  t.start();
  while (!done() && t.elapsed() < 3000) QApplication::processEvents(QEventLoop::AllEvents, 20);
}

// Shows the window centred and waits until the window system has exposed it.
inline void ShowExposed(MainWindow& window) {
  window.ShowCentred();
  WaitFor([&window] { return window.windowHandle() && window.windowHandle()->isExposed(); });
  ASSERT_TRUE(window.windowHandle()->isExposed());
}

}  // namespace kv::testing
