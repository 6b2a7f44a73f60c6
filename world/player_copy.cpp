#include "world/player_copy.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>

#include "engine/errors.h"
#include "engine/linefile.h"
#include "engine/saves.h"
#include "engine/session.h"
#include "online/download.h"
#include "online/file_list.h"

namespace kv {

namespace fs = std::filesystem;

namespace {

// A file's modification time and size: what a copy keeps of the installed
// file, and what shows whether anyone wrote the player's copy since.
struct Stamp {
  long long sec = 0, nsec = 0, size = 0;
  bool operator==(const Stamp&) const = default;
};

bool StampOf(const std::string& path, Stamp& out, bool& regular) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return false;
  out = {st.st_mtim.tv_sec, st.st_mtim.tv_nsec, st.st_size};
  regular = S_ISREG(st.st_mode);
  return true;
}

using Note = std::map<std::string, Stamp>;

// One line a file: NAME, seconds, nanoseconds and size, separated by tabs
// (a plain file name holds no control character).
Note ReadNote(const std::string& path) {
  Note note;
  std::string bytes;
  if (!ReadBytes(path, bytes)) return note;
  std::istringstream in(bytes);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string name;
    Stamp s;
    if (std::getline(fields, name, '\t') && fields >> s.sec >> s.nsec >> s.size) note[name] = s;
  }
  return note;
}

std::string NoteBytes(const Note& note) {
  std::string out;
  for (const auto& [name, s] : note)
    out += name + "\t" + std::to_string(s.sec) + "\t" + std::to_string(s.nsec) + "\t" +
           std::to_string(s.size) + "\n";
  return out;
}

// Files the program writes while it runs, which no game ships.
bool IsWrittenByTheProgram(const std::string& name, const std::string& programName) {
  static const char* const kRunFiles[] = {"debug.txt",    "tmp.htm",        kVersionFile,
                                          kUpdatePackage, kUpdateSignature, "sessao.txt"};
  for (const char* f : kRunFiles)
    if (name == f) return true;
  return IsProgramFile(name, programName) || IsSaveTemporary(name);
}

// The save files of the game whose definitions lie in these folders: the
// program's definitions, and the four files of the game they name.
std::set<std::string> SaveNames(const std::vector<std::string>& folders,
                                const std::string& programName) {
  std::set<std::string> names = {programName + ".ini"};
  for (const std::string& folder : folders) {
    Lines defs;
    ReadLines(folder + programName + ".ini", defs);
    const std::string game =
        defs.size() > def::GameName ? defs[def::GameName] : std::string(programName);
    if (game.empty()) continue;
    for (const char* ext : {".ini", ".rgs", ".obz", ".obx"}) names.insert(game + ext);
  }
  return names;
}

void CopyKeepingTime(const std::string& from, const std::string& to) {
  std::string bytes;
  struct stat st;
  if (stat(from.c_str(), &st) != 0 || !ReadBytes(from, bytes)) FailOpen(from);
  SaveOne(to, bytes);
  const timespec times[2] = {st.st_atim, st.st_mtim};
  if (utimensat(AT_FDCWD, to.c_str(), times, 0) != 0)
    throw EngineError("N\xE3o foi poss\xEDvel copiar \"" + Utf8ToCp1252(to) +
                      "\": " + std::strerror(errno));
}

}  // namespace

CopyOutcome RefreshPlayerCopy(const std::string& installed, const std::string& player,
                              const std::string& programName) {
  CopyOutcome out;
  std::error_code ec;
  if (!fs::is_directory(player, ec)) {
    fs::create_directories(player, ec);
    if (ec)
      throw EngineError("N\xE3o foi poss\xEDvel criar a pasta do jogo \"" + Utf8ToCp1252(player) +
                        "\": " + ec.message());
    out.created = true;
  }
  // A save cut short by a crash is completed (or rolled back) before the
  // files are looked at.
  RecoverSaves(player);

  std::vector<std::string> names;
  for (fs::directory_iterator it(installed, ec), end; !ec && it != end; it.increment(ec))
    names.push_back(it->path().filename().string());
  if (ec) FailOpen(installed);
  std::sort(names.begin(), names.end());

  const std::set<std::string> saves = SaveNames({installed, player}, programName);
  Note note = ReadNote(player + kCopyNote);
  const Note before = note;
  for (const std::string& name : names) {
    if (!IsPlainFileName(name) || IsWrittenByTheProgram(name, programName)) continue;
    Stamp source, mine;
    bool regular = false, mineRegular = false;
    if (!StampOf(installed + name, source, regular) || !regular) continue;
    const bool have = StampOf(player + name, mine, mineRegular);
    if (have && !mineRegular) continue;  // a folder of the player's of that name
    const auto known = note.find(name);
    bool copy = false;
    if (!have) {
      copy = true;
    } else if (mine == source) {
      note[name] = source;  // the installed file as it is, copied before
    } else if (!saves.count(name) && known != note.end() && known->second == mine) {
      copy = true;  // untouched since it was copied; the installed one changed
    } else {
      out.kept.push_back(name);
    }
    if (!copy) continue;
    CopyKeepingTime(installed + name, player + name);
    note[name] = source;
    out.copied.push_back(name);
  }
  if (note != before) SaveOne(player + kCopyNote, NoteBytes(note));
  return out;
}

}  // namespace kv
