#include "engine/linefile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/errors.h"

namespace kv {

Lines SplitLines(std::string_view content) {
  Lines lines;
  std::string cur;
  for (size_t i = 0; i < content.size(); ++i) {
    char c = content[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(std::move(cur));
      cur.clear();
      if (c == '\r' && i + 1 < content.size() && content[i + 1] == '\n') ++i;
    } else {
      cur += c;
    }
  }
  if (!cur.empty()) lines.push_back(std::move(cur));
  return lines;
}

bool FileExists(const std::string& path) {
  struct stat st;
  return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool RemoveFile(const std::string& path) { return unlink(path.c_str()) == 0; }

bool ReadBytes(const std::string& path, std::string& out) {
  if (!FileExists(path)) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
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
