#pragma once
// Undo and redo of the player's actions, kept across restarts.
//
// Before a player's action starts a run, the state that run may change (all
// that the exit save would write, and the saved map files) becomes an undo
// step (world/undo_ring.h). Ctrl+Z puts the state before the last action back
// as one set of files, and the game goes on from it as a program started
// again on those files would (without the opening screen); Ctrl+Shift+Z and
// Ctrl+Y go forward again. Nothing to undo or redo is said by a notice of
// the program's own, with the desktop's alert.
#include <map>
#include <set>
#include <string>

#include "engine/game_files.h"
#include "world/undo_ring.h"

namespace kv {

class Game;
class ProgramKeys;

struct UndoState {
  UndoRing ring;
  // A player's action has begun: the first run it starts takes a step.
  bool stepDue = false;
  // The game's files besides its tables: the saved map files its scripts
  // name ("loadmap=", "addmap=", "reset mapa") or its steps hold, and what
  // each held when last read (shared with the steps while it is unchanged).
  std::set<std::string> mapFiles;
  struct MapFile {
    KnownFile known;
    FileBytes bytes;
  };
  std::map<std::string, MapFile> mapBytes;
};

// Start-up: the steps kept in the game folder, as many as `undo_depth` says
// (none when it is 0).
void OpenUndo(Game& g);
// A player's action begins (a command, a key, a click, a link ...): its
// first run takes an undo step. The opening run of a start takes none.
void BeginPlayerAction(Game& g);
// The step of a run that a player's action started, taken before the run
// changes anything (Game::StartRun).
void TakeUndoStep(Game& g);
// A saved map file named by a script.
void NoteMapFile(Game& g, const std::string& name);
// What the exit save would write now, and the saved map files.
StateFiles CurrentState(Game& g);

// Ctrl+Z; Ctrl+Shift+Z and Ctrl+Y.
void UndoAction(Game& g);
void RedoAction(Game& g);
void RegisterUndoKeys(ProgramKeys& keys);

}  // namespace kv
