#include "engine/saves.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <csignal>
#include <cstdio>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "engine/errors.h"
#include "engine/strings.h"

namespace kv {

bool WriteAll(int fd, std::string_view bytes) {
  const char* p = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) {
      errno = ENOSPC;
      return false;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  return true;
}

void SyncFolder(const std::string& folder) {
  int dfd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    fsync(dfd);
    close(dfd);
  }
}

namespace {

constexpr std::string_view kTempMark = ".kvtmp.";
constexpr size_t kTempRandom = 6;  // the XXXXXX of mkstemp
// Downloads (online/) write their own temporary files: ".kvdl.XXXXXX".
constexpr std::string_view kDownloadTemp = ".kvdl.";
// The marker's first and last records.
constexpr std::string_view kMarkerHead = "kvsave 1";
constexpr std::string_view kMarkerEnd = "fim";

[[noreturn]] void FailWrite(const std::string& path, int err) {
  throw EngineError("N\xE3o foi poss\xEDvel gravar o arquivo \"" + path +
                    "\": " + std::strerror(err));
}

std::string FolderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? "./" : path.substr(0, slash + 1);
}

std::string BaseOf(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Writes the bytes to a new temporary file beside `path` and, with `sync`,
// syncs it. The file gets the permissions `path` has (new files the usual
// ones). Returns the temporary file's path; on a failure nothing is left and
// `err` says why.
bool WriteTemporary(const std::string& path, std::string_view bytes, std::string& tmp, int& err,
                    bool sync = true) {
  // The name is cut so that the temporary name fits where `path` fits.
  tmp = FolderOf(path) + "." + BaseOf(path).substr(0, 200) + std::string(kTempMark) + "XXXXXX";
  int fd = mkostemp(tmp.data(), O_CLOEXEC);
  if (fd < 0) {
    err = errno;
    return false;
  }
  struct stat st;
  const mode_t mode = stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0644;
  bool ok = WriteAll(fd, bytes) && fchmod(fd, mode) == 0 && (!sync || fsync(fd) == 0);
  err = ok ? 0 : errno;
  if (close(fd) != 0 && ok) {
    ok = false;
    err = errno;
  }
  if (!ok) unlink(tmp.c_str());
  return ok;
}

// A plain name: no separator, not "." or "..".
bool IsSetName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
         name.find('\0') == std::string_view::npos;
}

// A path a set may name, relative to its folder: a plain name, or a plain
// name in a hidden folder of it (".kvundo/ring").
bool IsSetPath(std::string_view path) {
  const size_t slash = path.find('/');
  if (slash == std::string_view::npos) return IsSetName(path);
  const std::string_view sub = path.substr(0, slash);
  return sub.size() > 1 && sub[0] == '.' && IsSetName(sub) && IsSetName(path.substr(slash + 1));
}

// `path` relative to `folder`; empty when it lies elsewhere.
std::string InFolder(const std::string& folder, const std::string& path) {
  if (path.size() <= folder.size() || path.compare(0, folder.size(), folder) != 0) return {};
  std::string rel = path.substr(folder.size());
  return IsSetPath(rel) ? rel : std::string();
}

void RemoveAll(const std::vector<std::string>& paths) {
  for (const std::string& p : paths) unlink(p.c_str());
}

// The marker's records, each ended by a NUL (no file name holds one): the
// head, then a temporary name and its target's name for each file (an empty
// temporary name for a file removed), then the end. Names are relative to
// the set's folder.
std::string MarkerBytes(const std::vector<std::string>& temps,
                        const std::vector<std::string>& targets) {
  std::string out(kMarkerHead);
  out += '\0';
  for (size_t i = 0; i < targets.size(); ++i) {
    out += temps[i];
    out += '\0';
    out += targets[i];
    out += '\0';
  }
  out += kMarkerEnd;
  out += '\0';
  return out;
}

// The (temporary, target) pairs of a whole marker; false for anything else
// (a marker cut short cannot be on disk, but nothing is trusted).
bool ReadMarker(const std::string& bytes, std::vector<std::pair<std::string, std::string>>& out) {
  std::vector<std::string> records;
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = bytes.find('\0', start);
    if (end == std::string::npos) return false;
    records.push_back(bytes.substr(start, end - start));
    start = end + 1;
  }
  if (records.size() < 2 || records.front() != kMarkerHead || records.back() != kMarkerEnd ||
      records.size() % 2 != 0)
    return false;
  for (size_t i = 1; i + 1 < records.size(); i += 2) {
    const std::string& tmp = records[i];
    const std::string& target = records[i + 1];
    // Only a temporary file of ours is renamed, and only onto a name of the
    // folder (or of a hidden folder of it) beside it.
    if (!IsSetPath(target)) return false;
    if (!tmp.empty() &&
        (!IsSetPath(tmp) || !IsSaveTemporary(BaseOf(tmp)) || FolderOf(tmp) != FolderOf(target)))
      return false;
    out.emplace_back(tmp, target);
  }
  return true;
}

bool ReadSmallFile(const std::string& path, std::string& out) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return false;
  char buf[4096];
  out.clear();
  for (;;) {
    ssize_t n = read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    out.append(buf, static_cast<size_t>(n));
    if (out.size() > (1u << 20)) break;  // no marker is that long
  }
  close(fd);
  return true;
}

}  // namespace

bool IsSaveTemporary(std::string_view name) {
  if (name.size() == kDownloadTemp.size() + kTempRandom &&
      name.substr(0, kDownloadTemp.size()) == kDownloadTemp)
    return true;
  if (name.size() < 1 + kTempMark.size() + kTempRandom || name[0] != '.') return false;
  return name.substr(name.size() - kTempRandom - kTempMark.size(), kTempMark.size()) == kTempMark;
}

void SaveOne(const std::string& path, std::string_view bytes, bool sync) {
  std::string tmp;
  int err = 0;
  if (!WriteTemporary(path, bytes, tmp, err, sync)) FailWrite(path, err);
  if (rename(tmp.c_str(), path.c_str()) != 0) {
    err = errno;
    unlink(tmp.c_str());
    FailWrite(path, err);
  }
  if (sync) SyncFolder(FolderOf(path));
}

std::string SaveNew(const std::string& folder, const std::string& stem, const std::string& ext,
                    std::string_view bytes) {
  const std::string dir = folder.empty() || folder.back() == '/' ? folder : folder + "/";
  const std::string first = dir + stem + ext;
  std::string tmp;
  int err = 0;
  if (!WriteTemporary(first, bytes, tmp, err)) FailWrite(first, err);
  // Giving the name fails, instead of replacing, when a file has it: the
  // rename that refuses to replace, or on a file system without it a hard
  // link of the same file.
  constexpr int kMostTries = 10000;
  for (int n = 1; n <= kMostTries; ++n) {
    const std::string path = n == 1 ? first : dir + stem + "-" + IntText(n) + ext;
    int named = renameat2(AT_FDCWD, tmp.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE);
    if (named != 0 && (errno == EINVAL || errno == ENOSYS)) {
      named = link(tmp.c_str(), path.c_str());
      if (named == 0) unlink(tmp.c_str());
    }
    if (named == 0) {
      SyncFolder(dir.empty() ? "./" : dir);
      return path;
    }
    if (errno != EEXIST) {
      err = errno;
      unlink(tmp.c_str());
      FailWrite(path, err);
    }
  }
  unlink(tmp.c_str());
  FailWrite(first, EEXIST);
}

void SaveSet(const std::string& folder, const std::vector<SaveFile>& files) {
  if (files.empty()) return;
  // A set left committed by a rename that failed is completed first, so
  // that its marker never outlives it.
  if (access((folder + kSaveMarker).c_str(), F_OK) == 0) RecoverSaves(folder);
  std::vector<std::string> targets;
  for (const SaveFile& f : files) {
    targets.push_back(InFolder(folder, f.path));
    if (targets.back().empty()) FailWrite(f.path, EXDEV);
  }
  if (files.size() == 1 && !files[0].remove)
    return SaveOne(files[0].path, files[0].bytes, files[0].sync);

  // What would make a rename fail once the set is committed is found before:
  // a target that is a folder or anything else but a file.
  for (const SaveFile& f : files) {
    struct stat st;
    if (lstat(f.path.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode))
      FailWrite(f.path, S_ISDIR(st.st_mode) ? EISDIR : EEXIST);
  }
  // With two synced changes or more, the marker must reach the disk before
  // any of them does; with fewer, only a kill has to find the set whole.
  size_t synced = 0;
  for (const SaveFile& f : files) synced += f.sync || f.remove;
  const bool ordered = synced >= 2;

  // 1. Every new file, synced where it has to be.
  std::vector<std::string> temps, tempNames;
  for (const SaveFile& f : files) {
    std::string tmp;
    int err = 0;
    if (!f.remove && !WriteTemporary(f.path, f.bytes, tmp, err, f.sync)) {
      RemoveAll(temps);
      FailWrite(f.path, err);
    }
    temps.push_back(tmp);
    tempNames.push_back(tmp.empty() ? tmp : tmp.substr(folder.size()));
  }

  // 2. The marker: from here on the set is the save.
  const std::string marker = folder + kSaveMarker;
  std::string markerTmp;
  int err = 0;
  if (!WriteTemporary(marker, MarkerBytes(tempNames, targets), markerTmp, err, ordered)) {
    RemoveAll(temps);
    FailWrite(marker, err);
  }
  if (rename(markerTmp.c_str(), marker.c_str()) != 0) {
    err = errno;
    unlink(markerTmp.c_str());
    RemoveAll(temps);
    FailWrite(marker, err);
  }
  if (ordered) SyncFolder(folder);

  // 3. The new files take the old ones' places; removed files go.
  std::string failed;
  std::vector<std::string> toSync;
  for (size_t i = 0; i < files.size(); ++i) {
    const SaveFile& f = files[i];
    const bool ok = f.remove ? unlink(f.path.c_str()) == 0 || errno == ENOENT
                             : rename(temps[i].c_str(), f.path.c_str()) == 0;
    if (!ok && failed.empty()) {
      failed = f.path;
      err = errno;
    }
    const std::string where = FolderOf(f.path);
    if ((f.sync || f.remove) && std::find(toSync.begin(), toSync.end(), where) == toSync.end())
      toSync.push_back(where);
  }
  for (const std::string& where : toSync) SyncFolder(where);
  // A rename that failed leaves the marker, so that the set is completed
  // before the next save or at the next start.
  if (!failed.empty()) FailWrite(failed, err);
  unlink(marker.c_str());
}

void RecoverSaves(const std::string& folder) {
  const std::string marker = folder + kSaveMarker;
  std::string bytes;
  if (ReadSmallFile(marker, bytes)) {
    std::vector<std::pair<std::string, std::string>> pairs;
    if (ReadMarker(bytes, pairs)) {
      // What is still there was not renamed yet; what is gone was. A file
      // to remove may be gone already.
      for (const auto& [tmp, target] : pairs) {
        if (tmp.empty())
          unlink((folder + target).c_str());
        else if (access((folder + tmp).c_str(), F_OK) == 0)
          rename((folder + tmp).c_str(), (folder + target).c_str());
        if (FolderOf(target) != "./") SyncFolder(folder + FolderOf(target));
      }
      SyncFolder(folder);
    }
    unlink(marker.c_str());
    SyncFolder(folder);
  }
  // Every temporary file left now belongs to no save.
  DIR* dir = opendir(folder.c_str());
  if (!dir) return;
  std::vector<std::string> leftovers;
  while (struct dirent* e = readdir(dir))
    if (IsSaveTemporary(e->d_name)) leftovers.push_back(folder + e->d_name);
  closedir(dir);
  RemoveAll(leftovers);
}

void StartSaves(const std::string& folder) {
  std::signal(SIGXFSZ, SIG_IGN);
  RecoverSaves(folder);
}

}  // namespace kv
