/*
 * Connects the game's Desktop and Timers services to the toolkit. Errors go to a critical message
 * box over the active window, documents go to the system's handler, and notices go to showNotice
 * when it is set. WindowTimers owns each QTimer in a map under ids that count up from 1. Stop
 * erases the entry, which destroys the timer, and an unknown id changes nothing.
 */
#include "shell/desktop.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QTimer>

#include "screens/canvas.h"
#include "shell/open_document.h"

namespace kv {

void ShowErrorBox(const std::string& text) {
  QMessageBox::critical(QApplication::activeWindow(), QCoreApplication::applicationName(),
                        ToQt(text));
}

// The place where the error arose is not shown.
void SystemDesktop::ShowError(const std::string& text, const std::string&) { ShowErrorBox(text); }

void SystemDesktop::OpenDocument(const std::string& target, const std::string& params) {
  OpenWithSystem(target, params);
}

void SystemDesktop::Beep() { QApplication::beep(); }

void SystemDesktop::Notice(const std::string& text) {
  if (showNotice) showNotice(text);
}

WindowTimers::WindowTimers() = default;
WindowTimers::~WindowTimers() = default;

int WindowTimers::Start(int intervalMs, std::function<void()> fire) {
  auto timer = std::make_unique<QTimer>();
  timer->setInterval(intervalMs);
  // The timer keeps ticking while the program is inactive; those ticks are skipped and not made up
  // later.
  QObject::connect(timer.get(), &QTimer::timeout, [fire = std::move(fire)] {
    // Frames pause while another program has the focus.
    if (QGuiApplication::applicationState() == Qt::ApplicationActive) fire();
  });
  timer->start();
  const int id = next_++;
  timers_[id] = std::move(timer);
  return id;
}

void WindowTimers::Stop(int timer) { timers_.erase(timer); }

}  // namespace kv
