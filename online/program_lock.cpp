#include "online/program_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

namespace kv {

bool ProgramLock::Take(const std::string& folder, int waitMs,
                       const std::function<bool()>& keepWaiting) {
  Release();
  elsewhere_ = false;
  // Close-on-exec: a program started from here (the updater, the game
  // again) must not inherit the hold and keep it after this one ends.
  int fd =
      open((folder + kProgramLockFile).c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) return false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
  while (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const bool busy = errno == EWOULDBLOCK || errno == EINTR;
    if (!busy || std::chrono::steady_clock::now() >= deadline || (keepWaiting && !keepWaiting())) {
      elsewhere_ = busy;
      close(fd);
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  fd_ = fd;
  return true;
}

void ProgramLock::Release() {
  if (fd_ < 0) return;
  close(fd_);  // closing the only descriptor lets the lock go
  fd_ = -1;
}

}  // namespace kv
