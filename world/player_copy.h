#pragma once
// The per-user copy of a game that is not played where it lies (an
// installed game, a folder that cannot be written). The first start makes
// it; every later start brings in what the installed game has new (a newer
// package) and never overwrites what came of play.
//
// For each plain file of the installed game:
// - the programs, their settings and lock, the files the program writes
//   while it runs (the debug log, the web page, the update's files, the
//   record of a session) and hidden files are never copied;
// - the player's saves (the program's and the game's definitions, the
//   register file, the object list and the object table) are copied only
//   when missing;
// - every other file is copied when missing, and replaced when the
//   installed file changed while the player's copy still holds exactly
//   what an earlier copy put there. A file that play, a download or the
//   player changed stays as it is.
//
// A copy keeps the installed file's modification time and is written the
// safe way (temporary file, sync, rename). What was copied, with its time
// and size, is noted in the hidden file `kCopyNote` of the player's folder;
// a file whose time and size are the installed file's counts as copied.
#include <string>
#include <vector>

namespace kv {

inline constexpr const char* kCopyNote = ".kvcopia";

struct CopyOutcome {
  bool created = false;             // the player's folder was made now
  std::vector<std::string> copied;  // names copied in, sorted
  // Names whose installed file changed but whose player's copy is theirs
  // and stays, sorted.
  std::vector<std::string> kept;
};

// Makes (with its parents) or refreshes `player` from `installed`; both end
// with '/'. `programName` names the program's own files and its
// definitions. Fails with an EngineError naming the file or folder that
// could not be read or written; what was copied before stays noted, and the
// next start goes on from there.
CopyOutcome RefreshPlayerCopy(const std::string& installed, const std::string& player,
                              const std::string& programName);

}  // namespace kv
