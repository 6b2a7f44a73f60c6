#include "world/undo.h"

#include <algorithm>

#include "engine/errors.h"
#include "engine/linefile.h"
#include "world/game.h"
#include "world/gamesession.h"
#include "world/program_keys.h"
#include "world/session_record.h"

namespace kv {

void OpenUndo(Game& g) {
  const int depth = g.shell.settings.undoDepth;
  // A small file the game folder holds as it is becomes a step's blob by a
  // link to it.
  auto onDisk = [&g](const std::string& name, const std::string& bytes) {
    return g.GameFileHolds(name, bytes) ? g.GameFile(name) : std::string();
  };
  if (depth > 0) g.undo.ring.Open(g.s.gameFolder, depth, onDisk);
  // The files the steps of earlier runs hold (saved maps) belong to the
  // state too, named by this run's scripts yet or not.
  for (const std::string& name : g.undo.ring.FileNames()) g.undo.mapFiles.insert(name);
}

void BeginPlayerAction(Game& g) {
  g.undo.stepDue = true;
  BeginRecordedAction(g);
}

void NoteMapFile(Game& g, const std::string& name) {
  if (IsGameFileName(name)) g.undo.mapFiles.insert(name);
}

StateFiles CurrentState(Game& g) {
  StateFiles state;
  GameSession& s = g.s;
  // The definitions as the exit save writes them, with the variables and
  // the window written back into their first lines, which are put back
  // after; the game's own lines stay as they are.
  const size_t defsSize = s.defs.size();
  const Lines defsHead(s.defs.begin(),
                       s.defs.begin() + std::min(defsSize, Engine::kWrittenBackDefs));
  g.WriteBackDefs(g.d.windowLeft, g.d.windowTop, g.d.Abok0.width, g.d.Abok0.height);
  // A table unchanged since the last save or step shares the text made then.
  for (const Engine::TableFile& t : ExitSaveTables(g)) {
    FileBytes& text = state[t.name];
    for (const FileBytes& known : g.undo.ring.KnownBytes(t.name))
      if (!text && known && TableHolds(*t.table, *known)) text = known;
    if (!text) text = std::make_shared<const std::string>(TableBytes(*t.table));
  }
  std::copy(defsHead.begin(), defsHead.end(), s.defs.begin());
  s.defs.resize(defsSize);
  // The saved maps: what a run left to write, or the file as it lies.
  for (const std::string& name : g.undo.mapFiles) {
    if (state.count(name)) continue;
    auto pending = g.map.runWrites.find(name);
    if (pending != g.map.runWrites.end()) {
      state[name] =
          pending->second ? std::make_shared<const std::string>(*pending->second) : nullptr;
      continue;
    }
    const std::string path = g.GameFile(name);
    UndoState::MapFile& file = g.undo.mapBytes[name];
    if (!file.bytes || !StillHolds(path, file.known)) {
      if (!ReadKnownFile(path, file.known)) {
        g.undo.mapBytes.erase(name);
        state[name] = nullptr;
        continue;
      }
      file.bytes = std::make_shared<const std::string>(file.known.bytes);
    }
    state[name] = file.bytes;
  }
  return state;
}

void TakeUndoStep(Game& g) {
  if (!g.undo.stepDue) return;
  g.undo.stepDue = false;
  if (!g.undo.ring.IsOpen() || !g.shell.gameLoaded) return;
  try {
    g.undo.ring.Push(CurrentState(g));
  } catch (const std::exception& e) {
    // A step that cannot be kept (a full disk) must not keep the player
    // from playing: the action goes on without it.
    g.DebugLog(e.what());
  }
}

namespace {

// Puts a state back as one set of files (with the steps' record) and goes
// on from it as a program started again on those files would.
void Restore(Game& g, const StateFiles& state) {
  std::vector<SaveFile> set;
  for (const auto& [name, bytes] : state) {
    SaveFile f;
    f.path = g.GameFile(name);
    if (f.path.empty()) continue;
    if (bytes)
      f.bytes = *bytes;
    else
      f.remove = true;
    set.push_back(std::move(f));
  }
  // What a run had left to write is what is being replaced.
  g.map.runWrites.clear();
  try {
    g.SaveFiles(std::move(set));
  } catch (...) {
    // Nothing was written: the steps are as their record on disk says.
    g.undo.ring.Open(g.s.gameFolder, g.shell.settings.undoDepth);
    throw;
  }
  ResumeGame(g);
}

void Notice(Game& g, const std::string& text) {
  g.desktop()->Notice(text);
  g.desktop()->Beep();
}

// Undo (`back`) or redo: nothing before play has started.
void Step(Game& g, bool back) {
  g.undo.stepDue = false;
  if (!g.shell.gameLoaded) return;
  StateFiles restored;
  const bool moved = g.undo.ring.IsOpen() && (back ? g.undo.ring.Undo(CurrentState(g), restored)
                                                   : g.undo.ring.Redo(CurrentState(g), restored));
  if (!moved) {
    Notice(g, back ? "Nada para desfazer." : "Nada para refazer.");
    return;
  }
  RecordLine(g, back ? "undo" : "redo");
  Restore(g, restored);
}

const ProgramKey kUndoKeys[] = {
    {"Ctrl+Z", UndoAction},
    {"Ctrl+Shift+Z", RedoAction},
    {"Ctrl+Y", RedoAction},
};

}  // namespace

void UndoAction(Game& g) { Step(g, true); }
void RedoAction(Game& g) { Step(g, false); }

void RegisterUndoKeys(ProgramKeys& keys) { keys.Register(kUndoKeys); }

}  // namespace kv
