#pragma once
// The updater's work, apart from its window: check the token, wait for the
// game program to end, check the package's signature, install it and start
// the game program again.
#include <string>
#include <vector>

namespace kv {

// What the work needs from the window.
class UpdaterUi {
 public:
  virtual ~UpdaterUi() = default;
  virtual void ShowStatus(const std::string&) {}  // Windows-1252 text
  // Lets pending window events run; false once the user asked to end.
  virtual bool KeepGoing() { return true; }
};

enum class UpdateResult {
  Refused,        // wrong token or arguments: nothing touched, nothing started
  Busy,           // the game program did not end: nothing installed or started
  Cancelled,      // the exit button ended the wait
  Started,        // no package: the program started again
  Installed,      // the package installed and the new program started
  BadPackage,     // the package failed its check: removed, the old program started
  InstallFailed,  // the package could not be written: the old program started
};

// Waits this long for the game program to end and finish its exit save.
inline constexpr int kProgramEndWaitMs = 30000;

// `folder` is the updater's folder (ending with '/'); `args` its arguments:
// the token, the program name, the package name; more are ignored.
UpdateResult RunUpdate(const std::string& folder, const std::vector<std::string>& args,
                       UpdaterUi& ui);

}  // namespace kv
