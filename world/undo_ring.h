#pragma once
// The undo steps on disk, in the hidden folder ".kvundo/" of the game folder.
//
// A step is the state that the exit save would write at one moment: for
// each of its files, the bytes it holds, or that it is not there. The bytes
// of a file are kept once, compressed, in a file of the folder named after
// their hash (a blob): a step names a blob for each of its files, so a file
// unchanged since the step before takes no room, and bytes seen again are
// not stored again.
//
// The record ".kvundo/ring" lists the undo steps, oldest first, then the
// redo steps, nearest first. It goes into the set of the game's save that
// belongs with it (Engine::AddFilesOfSave), so a kill at any moment leaves
// the record and the game's files of one moment. Blobs are written before
// that save, without a sync: a blob that no step names (a step never
// committed, or one dropped) is removed when the record is opened or after
// the next record is written; one that a power cut left damaged fails its
// check when it is read back, and its step is dropped with an error.
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/player_files.h"
#include "engine/saves.h"

namespace kv {

// A file's bytes by its name in the game folder; null: the file is not
// there. A name a state does not list is left as it is when it is restored.
// The bytes are shared, so that a large file unchanged from one step to the
// next (the saved map) is neither copied nor compared again.
using FileBytes = std::shared_ptr<const std::string>;
using StateFiles = std::map<std::string, FileBytes>;

class UndoRing {
 public:
  // Opens the record of a game folder (ending in '/'), keeping at most
  // `depth` steps; a record that cannot be read starts afresh. What no step
  // needs is removed from the folder.
  void Open(const std::string& gameFolder, int depth);
  bool IsOpen() const { return !folder_.empty(); }
  size_t UndoSteps() const { return undo_.size(); }
  size_t RedoSteps() const { return redo_.size(); }
  // The names of the files the steps hold.
  std::set<std::string> FileNames() const;

  // A player's action: the state before it becomes the newest undo step,
  // and the redo steps go.
  void Push(const StateFiles& before);
  // The state `now` becomes the nearest redo step and the newest undo step
  // leaves the list into `restored`; false when there is none. A step whose
  // blob is damaged or missing is dropped and fails with an EngineError.
  bool Undo(const StateFiles& now, StateFiles& restored);
  // The same the other way: `now` becomes the newest undo step.
  bool Redo(const StateFiles& now, StateFiles& restored);

  // The record, when it changed since it was last written.
  bool Changed() const { return changed_; }
  SaveFile RecordFile() const;
  // The record went to disk: blobs no step needs any more are removed.
  void Written();

  // The disk the folder takes, in bytes (blobs and record).
  long long DiskBytes() const;

 private:
  // A step: for each file, its blob, or "" when the file is not there.
  using Step = std::vector<std::pair<std::string, std::string>>;

  Step Record(const StateFiles& state);
  // The state of a step; false when a blob is damaged or missing.
  bool Load(const Step& step, StateFiles& out) const;
  std::string StoreBlob(const std::string& bytes);
  void RemoveUnused();
  void Trim();
  bool Move(std::vector<Step>& from, std::vector<Step>& to, bool toFront, const StateFiles& now,
            StateFiles& restored);

  std::string folder_;  // the game folder's ".kvundo/"
  size_t depth_ = 0;
  std::vector<Step> undo_, redo_;  // undo_: oldest first; redo_: nearest first
  bool changed_ = false;
  // The state last recorded or restored, with its blobs: a file that still
  // holds these bytes is not stored again.
  std::map<std::string, std::pair<FileBytes, std::string>> last_;
  std::set<std::string> blobs_;  // the blobs in the folder
};

}  // namespace kv
