#pragma once
// Where the program, its game and the player's files lie.
//
// Two layouts, told apart by where the program file lies, never by whether
// its folder can be written (root plays an installed game as any user does):
//
// - portable: the program lies in a folder of its own with its game beside
//   it and plays there (the folder tools/play makes, an unpacked archive);
// - installed: the program lies in a "bin" or "games" folder (/usr/games,
//   /usr/local/bin, an unpacked package's usr/games ...) and its games in
//   ../share/games/PROGRAM/ from there, or in games/PROGRAM/ below a folder
//   of XDG_DATA_DIRS. The installed game is never written: each user plays
//   a copy of it in $XDG_DATA_HOME/PROGRAM/GAME/ and keeps the program's
//   settings in $XDG_CONFIG_HOME/PROGRAM/.
//
// A game folder named on the command line is played in place when it can
// be written, and through the same per-user copy when it cannot (or when it
// is an installed game).
#include <functional>
#include <string>
#include <vector>

#include "engine/settings.h"

namespace kv {

enum class Layout { Portable, Installed };

// How the program itself is brought up to date.
enum class ProgramUpdates {
  Updater,    // the signed update package, installed by novaxe beside it
  System,     // the system's package manager
  Elsewhere,  // by the updater, but only while playing in the program's folder
};

// The user's folders, each ending with '/'.
struct XdgDirs {
  std::string dataHome;               // $XDG_DATA_HOME or ~/.local/share/
  std::string configHome;             // $XDG_CONFIG_HOME or ~/.config/
  std::vector<std::string> dataDirs;  // $XDG_DATA_DIRS or /usr/local/share/, /usr/share/
};
// From the environment as `getenv` gives it; a relative path in a variable
// is ignored, as the XDG rules ask. `home` stands for an unset HOME.
XdgDirs XdgDirsFrom(const std::function<const char*(const char*)>& getenv, const std::string& home);
// This process's.
XdgDirs XdgDirsOfThisUser();

struct Places {
  Layout layout = Layout::Portable;
  std::string programFolder;  // the running program's folder, ending with '/'
  std::string programName;    // its file name ("kelvoria")
  // Where the game is played and saved, ending with '/'.
  std::string gameFolder;
  // The game that `gameFolder` is a per-user copy of, ending with '/'; empty
  // when the game is played in place.
  std::string sourceFolder;
  SettingsFiles settings;
  ProgramUpdates updates = ProgramUpdates::Updater;

  // The program path the game's start-up takes its folder and names from.
  std::string StartupPath() const { return gameFolder + programName; }
};

// The portable layout: the game is played in the folder of `programFile`.
Places PortablePlaces(const std::string& programFile);

// The places of this program run. `programFile` is the running program's
// absolute path; `gameArg` the game folder named on the command line (empty
// for none). Fails with an EngineError, in the player's words, when the
// game cannot be found.
Places FindPlaces(const std::string& programFile, const std::string& gameArg, const XdgDirs& xdg);

}  // namespace kv
