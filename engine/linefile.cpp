#include "engine/linefile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/errors.h"

namespace kv {

Lines SplitLines(std::string_view content) {
  Lines lines;
  size_t start = 0;
  const size_t n = content.size();
  while (start < n) {
    size_t end = content.find_first_of("\r\n", start);
    if (end == std::string_view::npos) {
      lines.emplace_back(content.substr(start));
      break;
    }
    lines.emplace_back(content.substr(start, end - start));
    start = end + 1;
    if (content[end] == '\r' && start < n && content[start] == '\n') ++start;
  }
  return lines;
}

bool FileExists(const std::string& path) {
  struct stat st;
  return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool RemoveFile(const std::string& path) { return unlink(path.c_str()) == 0; }

bool ReadBytes(const std::string& path, std::string& out) {
  // One open, one fstat and one read: scripts are read on every run.
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return false;
  }
  std::string bytes;
  bytes.resize(static_cast<size_t>(st.st_size));
  size_t got = 0;
  while (got < bytes.size()) {
    ssize_t n = read(fd, bytes.data() + got, bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      close(fd);
      return false;
    }
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  close(fd);
  bytes.resize(got);
  out = std::move(bytes);
  return true;
}

bool ReadLines(const std::string& path, Lines& out) {
  std::string content;
  if (!ReadBytes(path, content)) return false;
  out = SplitLines(content);
  return true;
}

Lines LoadLines(const std::string& path) {
  Lines lines;
  if (!ReadLines(path, lines)) FailOpen(path);
  return lines;
}

namespace {
[[noreturn]] void FailWrite(const std::string& path, int err) {
  throw EngineError("N\xE3o foi poss\xEDvel gravar o arquivo \"" + path + "\": " +
                    std::strerror(err));
}

bool WriteAll(int fd, std::string_view bytes) {
  const char* p = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  return true;
}
}  // namespace

void SaveBytes(const std::string& path, std::string_view bytes) {
  size_t slash = path.rfind('/');
  std::string folder = slash == std::string::npos ? "./" : path.substr(0, slash + 1);
  std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  std::string tmpl = folder + "." + base + ".XXXXXX";
  int fd = mkstemp(tmpl.data());
  if (fd < 0) FailWrite(path, errno);
  bool ok = WriteAll(fd, bytes) && fsync(fd) == 0;
  int err = errno;
  // Keep the permissions an existing file had; new files get the usual ones.
  struct stat st;
  mode_t mode = stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0644;
  if (ok) fchmod(fd, mode);
  if (close(fd) != 0 && ok) {
    ok = false;
    err = errno;
  }
  if (ok && rename(tmpl.c_str(), path.c_str()) != 0) {
    ok = false;
    err = errno;
  }
  if (!ok) {
    unlink(tmpl.c_str());
    FailWrite(path, err);
  }
  int dfd = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (dfd >= 0) {
    fsync(dfd);
    close(dfd);
  }
}

void SaveLines(const std::string& path, const Lines& lines) {
  size_t total = 0;
  for (const auto& l : lines) total += l.size() + 2;
  std::string content;
  content.reserve(total);
  for (const auto& l : lines) {
    content += l;
    content += "\r\n";
  }
  SaveBytes(path, content);
}

}  // namespace kv
