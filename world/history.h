#pragma once
// The command history: the last lines the player submitted, kept across
// restarts in ".kvhist" of the game folder, walked back and forth with
// Ctrl+Up and Ctrl+Down in the command line (F3 keeps its own last command).
#include <cstddef>
#include <string>

#include "engine/strings.h"

namespace kv {

class Game;
class ProgramKeys;

struct CommandHistory {
  static constexpr size_t kKept = 200;
  Lines lines;  // oldest first, as the last command is kept (upper case)
  // While walking: the entry shown (-1: not walking) and the line the
  // player had typed before, given back past the newest entry.
  int shown = -1;
  std::string draft;
  bool unsynced = false;  // written since the last sync
};

// Start-up: the history of the game folder.
void LoadHistory(Game& g);
// A submitted command: the newest entry (a repeat of the newest is kept
// once), written to the folder at once, whole or not at all.
void RememberCommand(Game& g, const std::string& command);
// The exit: the history written and synced to the disk.
void SaveHistory(Game& g);
// Ctrl+Up: the command line gets the entry before the one shown (the
// newest first); Ctrl+Down: the one after, and past the newest the line as
// it was typed.
void HistoryBack(Game& g);
void HistoryForward(Game& g);
void RegisterHistoryKeys(ProgramKeys& keys);

}  // namespace kv
