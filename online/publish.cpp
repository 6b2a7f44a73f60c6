/*
 * Builds a folder a web server can serve under kvr2023/. Each game file the program downloads is
 * copied with its time into kvr/, and a list of name, date, time and size records goes beside it.
 * When a version is given, a version file and, optionally, a signed update package are written
 * too. PublishGame checks the options, picks and sorts the names, copies them, removes stale
 * copies, writes the package and version, and writes the list last. WriteNewKey makes the secret
 * key file that the package step signs with.
 */
#include "online/publish.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "engine/linefile.h"
#include "engine/strings.h"
#include "online/download.h"
#include "online/file_list.h"
#include "online/signature.h"

namespace kv {

namespace fs = std::filesystem;

namespace {
constexpr const char* kProgramName = "kelvoria";

// Adds a trailing '/' when missing, so file names can be appended directly.
std::string Folder(std::string path) {
  if (path.empty() || path.back() != '/') path += '/';
  return path;
}

bool MakeFolders(const std::string& path, std::string& error) {
  std::error_code ec;
  fs::create_directories(path, ec);
  if (ec || !fs::is_directory(path)) {
    error = "cannot make the folder " + path + ": " + ec.message();
    return false;
  }
  return true;
}

bool Write(const std::string& folder, const std::string& name, std::string_view bytes,
           std::string& error) {
  if (SaveDownload(folder, name, bytes)) return true;
  error = "cannot write " + folder + name + ": " + std::strerror(errno);
  return false;
}

// The published copy keeps the game file's time, so a web server's
// Last-Modified agrees with the list.
void CopyTime(const std::string& from, const std::string& to) {
  struct stat st;
  if (stat(from.c_str(), &st) != 0) return;
  // utimensat takes the access time first and the modification time second.
  const struct timespec times[2] = {st.st_atim, st.st_mtim};
  utimensat(AT_FDCWD, to.c_str(), times, 0);
}

bool PublishPackage(const PublishOptions& o, const std::string& out, std::string& error) {
  if (o.packagePath.empty()) {
    // A version without a package: nothing to install, so no old package
    // may stay beside it.
    RemoveFile(out + kUpdatePackage);
    RemoveFile(out + kUpdateSignature);
    return true;
  }
  std::string package, secret;
  if (!ReadBytes(o.packagePath, package)) {
    error = "cannot read the package " + o.packagePath;
    return false;
  }
  if (!ReadBytes(o.secretKeyPath, secret)) {
    error = "cannot read the secret key file " + o.secretKeyPath;
    return false;
  }
  // Both come from the same secret. If either fails, the file holds no usable key.
  const auto signature = SignBytes(package, secret);
  const auto publicKey = PublicKeyOf(secret);
  if (!signature || !publicKey) {
    error = o.secretKeyPath + " holds no secret key (make one with kvtool keygen)";
    return false;
  }
  // A damaged key file would sign with a key that no player has.
  if (CheckSignature(package, *signature, *publicKey) != PackageCheck::Valid) {
    error = o.secretKeyPath + " holds a damaged secret key";
    return false;
  }
  // The package is written before its signature, and the signature line ends with CRLF.
  return Write(out, kUpdatePackage, package, error) &&
         Write(out, kUpdateSignature, *signature + "\r\n", error);
}
}  // namespace

// These names are left out of the publish even when the game folder holds them.
bool IsRunTimeFile(const std::string& name) {
  for (const char* f : {"debug.txt", "tmp.htm", kVersionFile, kUpdatePackage, kUpdateSignature})
    if (name == f) return true;
  return false;
}

PublishResult PublishGame(const std::string& gameFolder, const std::string& outDir,
                          const PublishOptions& o) {
  PublishResult r;
  const std::string game = Folder(gameFolder);
  const std::string top = Folder(outDir) + "kvr2023/";
  const std::string files = top + "kvr/";
  if (!fs::is_directory(game)) {
    r.error = "no game folder " + gameFolder;
    return r;
  }
  // A package is signed and named in the version file, so it needs both a version and a key.
  if (!o.packagePath.empty() && (o.version.empty() || o.secretKeyPath.empty())) {
    r.error = "a package needs --version and --sign";
    return r;
  }
  if (!MakeFolders(files, r.error)) return r;

  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(game)) {
    const std::string name = e.path().filename().string();
    std::error_code ec;
    if (!e.is_regular_file(ec)) continue;
    // The order of these checks decides the reason recorded: program files first, then names the
    // program does not download, then files written while it runs.
    if (IsProgramFile(name, kProgramName))
      r.skipped.push_back(name + ": one of the program's own files, never downloaded");
    else if (!IsPlainFileName(name))
      r.skipped.push_back(name + ": not a name the program downloads");
    else if (IsRunTimeFile(name))
      r.skipped.push_back(name + ": written by the program while it runs");
    else
      names.push_back(name);
  }
  // Sorting gives the list a stable order and lets binary_search below find names.
  std::sort(names.begin(), names.end());

  Lines records;
  for (const std::string& name : names) {
    std::string bytes;
    // The time is read from the game file; CopyTime then gives the copy the same stamp.
    const auto time = FileTime(game + name);
    if (!ReadBytes(game + name, bytes) || !time) {
      r.error = "cannot read " + game + name;
      return r;
    }
    if (!Write(files, name, bytes, r.error)) return r;
    CopyTime(game + name, files + name);
    const std::string text = TimeText(*time);
    // TimeText gives "05/03/2023 14:07:08", which is split at its blank into the records
    // "05/03/2023" and "14:07:08", followed by the size in bytes.
    const size_t blank = text.find(' ');
    records.push_back(name);
    records.push_back(text.substr(0, blank));
    records.push_back(text.substr(blank + 1));
    records.push_back(std::to_string(bytes.size()));
    r.files.push_back(name);
  }
  // Files of an earlier publish that the game no longer has.
  for (const auto& e : fs::directory_iterator(files)) {
    const std::string name = e.path().filename().string();
    std::error_code ec;
    if (e.is_regular_file(ec) && !std::binary_search(names.begin(), names.end(), name))
      RemoveFile(files + name);
  }

  // Without a version, the version file and any package from before are left untouched.
  if (!o.version.empty()) {
    if (!PublishPackage(o, top, r.error)) return r;
    Lines version{o.version};
    if (!o.packagePath.empty()) {
      version.push_back(kUpdatePackage);
      version.push_back(kUpdateSignature);
    }
    if (!Write(top, kVersionFile, JoinCrLf(version) + "\r\n", r.error)) return r;
  }
  // The list takes the last part of kFileListPath as its name. A failed write here only sets
  // r.error, and the result is returned either way.
  const std::string list = kFileListPath;
  Write(top, list.substr(list.rfind('/') + 1), FileListText(records), r.error);
  return r;
}

bool WriteNewKey(const std::string& path, std::string& publicKey, std::string& error) {
  const KeyPair pair = MakeKeyPair();
  // Created for its owner only, and never over an existing key: losing the
  // publisher's key would leave every installed game without updates.
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) {
    error = "cannot create " + path + ": " + std::strerror(errno) +
            (errno == EEXIST ? " (a key file is never replaced)" : "");
    return false;
  }
  const std::string text = pair.secretKey + "\n";
  // fchmod sets exactly 0600 whatever the umask did to the open mode. fsync puts the key on disk
  // before success is reported.
  bool ok = fchmod(fd, 0600) == 0 &&
            write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) &&
            fsync(fd) == 0;
  if (close(fd) != 0) ok = false;
  if (!ok) {
    error = "cannot write " + path + ": " + std::strerror(errno);
    // A partly written key file is removed, otherwise O_EXCL would refuse the next attempt.
    unlink(path.c_str());
    return false;
  }
  // publicKey is only set once the secret key is safely written.
  publicKey = pair.publicKey;
  return true;
}

}  // namespace kv
