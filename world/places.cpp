/*
 * Works out where the program, the game it plays and its settings files lie. FindPlaces starts
 * from PortablePlaces and switches to the installed layout when the program sits in a "bin" or
 * "games" folder. In that layout, an unwritable or installed game is played from a per-user copy
 * folder, with sourceFolder keeping where it was found. XdgDirsFrom gives the user and system
 * folders that both the game search and the settings files rely on. SetSettingsFiles runs last,
 * because it reads the layout and folders already chosen.
 */
#include "world/places.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "engine/errors.h"
#include "engine/strings.h"

namespace kv {

namespace fs = std::filesystem;

namespace {

// An empty folder becomes "/", so every folder text here ends with exactly one slash.
std::string Slashed(std::string folder) {
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

bool IsFolder(const std::string& path) {
  std::error_code ec;
  return fs::is_directory(path, ec);
}

// The folder with every link and "..", resolved; empty when it is none.
std::string RealFolder(const std::string& path) {
  // realpath allocates its result with malloc, so it is freed after copying; a path naming a file
  // rather than a folder also gives empty.
  char* real = realpath(path.c_str(), nullptr);
  if (!real) return {};
  std::string out = real;
  free(real);
  return IsFolder(out) ? Slashed(out) : std::string();
}

// The last name of a folder that ends with '/'.
std::string LastName(const std::string& folder) {
  // The trailing slash makes parent_path the folder itself: "/usr/games/" gives "games", while "/"
  // gives an empty name.
  return fs::path(folder).parent_path().filename().string();
}

// Programs of a system or of a prefix lie in its "bin" or "games" folder;
// a program anywhere else is a portable one.
bool IsProgramsFolder(const std::string& folder) {
  const std::string name = LastName(folder);
  return name == "bin" || name == "games";
}

// The folder of the installed games beside the program's prefix, else below
// a system data folder; empty when there is none. `looked` gets each folder
// tried, for the message when none is found.
std::string InstalledGames(const Places& p, const XdgDirs& xdg, std::vector<std::string>& looked) {
  // The prefix candidate comes first, so "/usr/bin/" for program "kv" tries "/usr/share/games/kv/"
  // before any data folder.
  std::vector<std::string> candidates = {Slashed(
      fs::path(p.programFolder + "../share/games/" + p.programName).lexically_normal().string())};
  for (const std::string& dir : xdg.dataDirs)
    candidates.push_back(dir + "games/" + p.programName + "/");
  for (const std::string& c : candidates) {
    looked.push_back(c);
    if (IsFolder(c)) return c;
  }
  return {};
}

// Paths are converted to Windows-1252 to match the byte encoding of the messages they are put in.
std::string Quoted(const std::string& path) { return "\"" + Utf8ToCp1252(path) + "\""; }

void SetSettingsFiles(Places& p, const XdgDirs& xdg) {
  // The publisher's settings come with the game, from where it was found.
  const std::string from = p.sourceFolder.empty() ? p.gameFolder : p.sourceFolder;
  // Installed games read publisher settings from the game's own folder and then from the user's
  // config folder; the player's settings are written there too, never into the game.
  if (p.layout == Layout::Installed) {
    const std::string mine = xdg.configHome + p.programName + "/";
    p.settings = {{from + kPublisherSettingsFile, mine + kPublisherSettingsFile},
                  mine + kPlayerSettingsFile};
  } else {
    p.settings = {{from + kPublisherSettingsFile}, p.gameFolder + kPlayerSettingsFile};
  }
}

}  // namespace

XdgDirs XdgDirsFrom(const std::function<const char*(const char*)>& getenv,
                    const std::string& home) {
  // Only absolute values count; a relative or unset variable falls back to the defaults below.
  auto absolute = [&](const char* name) {
    const char* v = getenv(name);
    return v && v[0] == '/' ? Slashed(v) : std::string();
  };
  const char* h = getenv("HOME");
  const std::string homeFolder = Slashed(h && *h ? h : home);
  XdgDirs x;
  x.dataHome = absolute("XDG_DATA_HOME");
  if (x.dataHome.empty()) x.dataHome = homeFolder + ".local/share/";
  x.configHome = absolute("XDG_CONFIG_HOME");
  if (x.configHome.empty()) x.configHome = homeFolder + ".config/";
  const char* dirs = getenv("XDG_DATA_DIRS");
  std::string rest = dirs ? dirs : "";
  // Empty and relative entries are skipped: "/opt/share::rel:/usr/share" gives "/opt/share/" and
  // "/usr/share/".
  while (!rest.empty()) {
    const size_t colon = rest.find(':');
    const std::string d = rest.substr(0, colon);
    rest = colon == std::string::npos ? std::string() : rest.substr(colon + 1);
    if (!d.empty() && d[0] == '/') x.dataDirs.push_back(Slashed(d));
  }
  if (x.dataDirs.empty()) x.dataDirs = {"/usr/local/share/", "/usr/share/"};
  return x;
}

XdgDirs XdgDirsOfThisUser() {
  // The home from the password entry is used only when HOME is unset or empty; "/" stands in when
  // there is none.
  const passwd* pw = getpwuid(getuid());
  return XdgDirsFrom([](const char* name) { return std::getenv(name); },
                     pw && pw->pw_dir ? pw->pw_dir : "/");
}

Places PortablePlaces(const std::string& programFile) {
  Places p;
  const size_t slash = programFile.find_last_of('/');
  p.programFolder = slash == std::string::npos ? std::string() : programFile.substr(0, slash + 1);
  p.programName = slash == std::string::npos ? programFile : programFile.substr(slash + 1);
  p.gameFolder = p.programFolder;
  // Overwritten by SetSettingsFiles at the end of FindPlaces; it stays only for callers that use
  // PortablePlaces alone.
  p.settings = SettingsFilesIn(p.programFolder);
  return p;
}

Places FindPlaces(const std::string& programFile, const std::string& gameArg, const XdgDirs& xdg) {
  Places p = PortablePlaces(programFile);
  const bool installed = IsProgramsFolder(p.programFolder);
  std::vector<std::string> looked;
  const std::string games = installed ? InstalledGames(p, xdg, looked) : std::string();
  if (installed) p.layout = Layout::Installed;
  const std::string perUser = xdg.dataHome + p.programName + "/";

  if (!gameArg.empty()) {
    const std::string game = RealFolder(gameArg);
    if (game.empty()) throw EngineError("A pasta de jogo " + Quoted(gameArg) + " n\xE3o existe.");
    // An installed game is never written, whoever plays it.
    const bool isInstalled = !games.empty() && StartsWith(game, RealFolder(games));
    // The game folder is used in place only when it is outside the installed games and the process
    // may write to it and enter it.
    if (!isInstalled && access(game.c_str(), W_OK | X_OK) == 0) {
      p.gameFolder = game;
    } else {
      p.sourceFolder = game;
      const std::string name = LastName(game);
      // The copy is named after the game folder's last name, in the user's data folder.
      p.gameFolder = perUser + (name.empty() ? "jogo" : name) + "/";  // "/" has no name
    }
  } else if (installed) {
    if (games.empty()) {
      std::string where;
      for (const std::string& l : looked) where += (where.empty() ? "" : ", ") + Quoted(l);
      throw EngineError("O jogo instalado n\xE3o foi encontrado; procurei em " + where + ".");
    }
    // The installed game itself is a folder named after the program inside the found games folder.
    p.sourceFolder = games + p.programName + "/";
    if (!IsFolder(p.sourceFolder))
      throw EngineError("O jogo instalado " + Quoted(p.sourceFolder) + " n\xE3o foi encontrado.");
    p.gameFolder = perUser + p.programName + "/";
  }

  // RealFolder gives empty for a folder not yet created, so a per-user game folder that does not
  // exist yet counts as elsewhere.
  if (installed)
    p.updates = ProgramUpdates::System;
  else if (RealFolder(p.gameFolder) != RealFolder(p.programFolder))
    p.updates = ProgramUpdates::Elsewhere;
  SetSettingsFiles(p, xdg);
  return p;
}

}  // namespace kv
