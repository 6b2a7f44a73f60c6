#pragma once
// The hold a program has on its folder while it works there. The game
// program holds it while it runs; the updater waits for it, so the old
// program's exit save is finished before the program file is replaced, and
// holds it while it installs. Two programs then never save over the same
// files.
#include <functional>
#include <string>

namespace kv {

// The lock file in the program folder. It is never removed: removing a lock
// file while another program waits on it would let two programs in.
inline constexpr const char* kProgramLockFile = "kelvoria.lock";

class ProgramLock {
 public:
  ProgramLock() = default;
  ~ProgramLock() { Release(); }
  ProgramLock(const ProgramLock&) = delete;
  ProgramLock& operator=(const ProgramLock&) = delete;

  // Takes the folder's lock (`folder` ends with '/'). Waits up to waitMs for
  // another program to let it go, asking `keepWaiting` between tries (false
  // gives up at once). False when it stays held or the lock file cannot be
  // made.
  bool Take(const std::string& folder, int waitMs = 0,
            const std::function<bool()>& keepWaiting = {});
  bool held() const { return fd_ >= 0; }
  // After a failed Take: true when another program held the lock, false
  // when the lock file could not be made (a folder that takes no writes).
  bool heldElsewhere() const { return elsewhere_; }
  void Release();

 private:
  int fd_ = -1;
  bool elsewhere_ = false;
};

}  // namespace kv
