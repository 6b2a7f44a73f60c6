/*
 * Checks names that come from outside, turns them into address paths and writes downloads into the
 * program folder. DownloadFile builds the address first, then refuses a bad name through the Http
 * with kBadName before any request. Otherwise it fetches with the prepared headers and passes a
 * successful body to SaveDownload. SaveDownload writes a temporary file in the same folder and
 * renames it over the target, so the target is either untouched or wholly replaced.
 */
#include "online/download.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "engine/player_files.h"
#include "engine/saves.h"
#include "online/program_lock.h"

namespace kv {

bool IsPlainFileName(std::string_view name) {
  // A leading dot rules out ".", "..", hidden files and the ".kvdl." temporary names.
  if (name.empty() || name.size() > 255 || name[0] == '.') return false;
  if (name.find("..") != std::string_view::npos) return false;
  for (unsigned char c : name)
    if (c == '/' || c == '\\' || c < 32 || c == 127) return false;
  return true;
}

bool IsProgramFile(std::string_view name, std::string_view programName) {
  const std::string program(programName), updater(kUpdaterName);
  // Matching is exact and case-sensitive, so "Kelvoria" passes when the program is "kelvoria".
  for (const std::string& own :
       {program, program + ".exe", updater, updater + ".exe", std::string(kSettingsFile),
        std::string(kPlayerSettingsFile), std::string(kProgramLockFile), std::string(kRecordFile),
        std::string(kHistoryFile), std::string(kUndoFolder)})
    if (name == own) return true;
  return false;
}

bool IsDownloadName(std::string_view name, std::string_view programName) {
  return IsPlainFileName(name) && !IsProgramFile(name, programName);
}

std::string UrlPathOfName(std::string_view name) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : name) {
    // Letters, digits and these marks stay; every other byte becomes %XX in upper-case hex, so '#'
    // (0x23) gives "%23" and byte 0xE7 gives "%E7".
    const bool keep =
        (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
        std::string_view("-._~!$&'()*+,;=:@").find(static_cast<char>(c)) != std::string_view::npos;
    if (keep) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

bool SaveDownload(const std::string& folder, const std::string& name, std::string_view bytes) {
  // A short temporary name with a leading dot: it fits beside a name of 255
  // bytes, and no download can ever be given that name.
  std::string tmp = folder + ".kvdl.XXXXXX";
  // mkostemp creates the file exclusively under a fresh name; fchmod then sets 0644 whatever mode
  // the old file had.
  int fd = mkostemp(tmp.data(), O_CLOEXEC);
  if (fd < 0) return false;
  // The data is synced before the rename, so the name never points at data still only in memory.
  bool ok = WriteAll(fd, bytes) && fchmod(fd, 0644) == 0 && fsync(fd) == 0;
  if (close(fd) != 0) ok = false;
  // rename replaces a symbolic link itself, never the file it points to.
  if (ok) ok = rename(tmp.c_str(), (folder + name).c_str()) == 0;
  if (!ok) {
    unlink(tmp.c_str());
    return false;
  }
  // Syncing the folder makes the rename itself durable.
  SyncFolder(folder);
  return true;
}

bool DownloadFile(Http& http, const std::string& prefix, const std::string& folder,
                  const std::string& name, std::string_view programName) {
  HttpRequest request;
  request.url = prefix + UrlPathOfName(name);
  if (!IsDownloadName(name, programName)) {
    http.Refuse(request.url, fail::kBadName);
    return false;
  }
  request.prepared = true;
  request.connectMs = 5000;
  request.readMs = 5000;
  HttpAnswer answer = http.Get(request);
  // A failed or non-2xx answer writes nothing.
  return answer.ok && SaveDownload(folder, name, answer.body);
}

}  // namespace kv
