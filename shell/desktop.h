#pragma once
// The game's services from the desktop: the standard error box, the
// system's default handler, the alert sound, and timers that pause while the
// program is not the active application.
#include <QObject>
#include <functional>
#include <map>
#include <memory>

#include "world/services.h"

class QTimer;

namespace kv {

// Shows an error in the standard error message box.
void ShowErrorBox(const std::string& text);

class SystemDesktop : public Desktop {
 public:
  void ShowError(const std::string& text, const std::string& where) override;
  void OpenDocument(const std::string& target, const std::string& params) override;
  void Beep() override;
  void Notice(const std::string& text) override;
  // Where the program shows its notices (the game's window).
  std::function<void(const std::string&)> showNotice;
};

class WindowTimers : public Timers {
 public:
  WindowTimers();
  ~WindowTimers() override;
  int Start(int intervalMs, std::function<void()> fire) override;
  void Stop(int timer) override;

 private:
  std::map<int, std::unique_ptr<QTimer>> timers_;
  int next_ = 1;
};

}  // namespace kv
