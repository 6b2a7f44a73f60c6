/*
 * Reads and writes the line-table files. ReadBytes takes a file's bytes and stamp in one pass,
 * SplitLines cuts them at any line end, and LinesBytes or TableBytes build the CR LF text that
 * SaveBytes hands to SaveOne. TableHolds tells whether a table would write exactly some given
 * bytes, so a caller can skip a save without building the text.
 */
#include "engine/linefile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/errors.h"
#include "engine/executor.h"
#include "engine/saves.h"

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
    // CR followed by LF is one line end, while LF followed by CR is two, so "a\n\rb" gives a, an
    // empty line and b.
    if (content[end] == '\r' && start < n && content[start] == '\n') ++start;
  }
  return lines;
}

bool FileExists(const std::string& path) {
  struct stat st;
  // A folder or other non-regular file at the path counts as missing.
  return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool RemoveFile(const std::string& path) { return unlink(path.c_str()) == 0; }

namespace {
void FillStamp(const struct stat& st, FileStamp& out) {
  out.dev = st.st_dev;
  out.ino = st.st_ino;
  out.size = st.st_size;
  out.mtimeNs = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
  out.ctimeNs = static_cast<long long>(st.st_ctim.tv_sec) * 1000000000LL + st.st_ctim.tv_nsec;
}
}  // namespace

bool StampOf(const std::string& path, FileStamp& out) {
  struct stat st;
  if (path.empty() || stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  FillStamp(st, out);
  return true;
}

bool ReadBytes(const std::string& path, std::string& out, FileStamp* stamp) {
  // One open, one fstat and one read.
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  // The stamp comes from the open descriptor, so it describes the very file whose bytes are read,
  // even if the path is replaced meanwhile.
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return false;
  }
  if (stamp) FillStamp(st, *stamp);
  std::string bytes;
  // The buffer is sized from fstat, so bytes added to the file after that call are not read.
  bytes.resize(static_cast<size_t>(st.st_size));
  size_t got = 0;
  while (got < bytes.size()) {
    ssize_t n = read(fd, bytes.data() + got, bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      close(fd);
      return false;
    }
    // A file that shrank ends the loop early, and the buffer is then cut to what arrived.
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  close(fd);
  bytes.resize(got);
  // out is assigned only on success, so a failed read leaves the caller's value as it was.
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

void SaveBytes(const std::string& path, std::string_view bytes) { SaveOne(path, bytes); }

std::string LinesBytes(const Lines& lines) {
  size_t total = 0;
  for (const auto& l : lines) total += l.size() + 2;
  std::string content;
  content.reserve(total);
  for (const auto& l : lines) {
    content += l;
    content += "\r\n";
  }
  return content;
}

std::string EntryWithoutLineBreaks(const std::string& entry) {
  std::string out;
  out.reserve(entry.size());
  for (size_t i = 0; i < entry.size(); ++i) {
    const char ch = entry[i];
    if (ch == '\r' || ch == '\n') {
      out += kSection;
      // CR LF becomes one kSection, while LF CR becomes two, since the LF is handled on its own.
      if (ch == '\r' && i + 1 < entry.size() && entry[i + 1] == '\n') ++i;
    } else {
      out += ch;
    }
  }
  return out;
}

namespace {
// Two searches of one byte each, which the C library does many bytes at a
// time, rather than one search for either.
bool HasLineBreak(const std::string& entry) {
  return std::memchr(entry.data(), '\n', entry.size()) != nullptr ||
         std::memchr(entry.data(), '\r', entry.size()) != nullptr;
}
}  // namespace

std::string TableBytes(const Lines& table) {
  size_t total = 0;
  for (const auto& l : table) total += l.size() + 2;
  std::string content;
  content.reserve(total);
  // Only an entry that holds a line break is copied.
  for (const auto& l : table) {
    // An entry with no line break is appended directly, which skips the copy that
    // EntryWithoutLineBreaks makes.
    if (!HasLineBreak(l))
      content += l;
    else
      content += EntryWithoutLineBreaks(l);
    content += "\r\n";
  }
  return content;
}

bool TableHolds(const Lines& table, std::string_view bytes) {
  size_t at = 0;
  auto next = [&](std::string_view part) {
    // The length check comes first, and at never passes bytes.size(), so the subtraction cannot
    // wrap.
    if (bytes.size() - at < part.size() || bytes.compare(at, part.size(), part) != 0) return false;
    at += part.size();
    return true;
  };
  for (const auto& l : table) {
    const bool same = HasLineBreak(l) ? next(EntryWithoutLineBreaks(l)) : next(l);
    if (!same || !next("\r\n")) return false;
  }
  // Bytes left after the last entry mean a different text: {"a"} checked against "a\r\n\r\n" stops
  // at 3 of 5 bytes.
  return at == bytes.size();
}

void SaveLines(const std::string& path, const Lines& lines) { SaveBytes(path, LinesBytes(lines)); }

}  // namespace kv
