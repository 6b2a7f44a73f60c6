#pragma once
// The undo steps on disk, in the hidden folder ".kvundo/" of the game folder.
//
// A step is the state that the exit save would write at one moment: for
// each of its files, the bytes it holds, or that it is not there. The bytes
// of a file are kept once, in a file of the folder named after their hash (a
// blob): a step names a blob for each of its files, so a file unchanged since
// the step before takes no room, and bytes seen again are not stored again.
// A small file that the game folder holds with these very bytes (the
// register file the last command saved) becomes a blob by a hard link: no
// copy, no write of its bytes. A large one (the saved map) is compressed,
// its blob's name ending in ".z".
//
// The steps' record ".kvundo/ring" is a log: a snapshot of the undo and redo
// steps, then each change since (a step pushed, undone, redone) appended as
// it happens, never rewritten. The changes that go with one save of the
// game are appended in one chunk just before that save, with the names and
// hashes of the files the save writes (its seal), and the chunk is marked
// done after it. Reading the log, a chunk marked done counts; the last
// chunk, when a kill came before its mark, counts when the game's files hold
// what its seal says (the save went through), and not otherwise; so a kill
// at any moment leaves the record and the game's files of one moment. The
// log is written whole again (a new snapshot, through a rename) when its
// changes outgrow the snapshot, and at a start that dropped anything.
//
// Nothing here is synced: a blob or a chunk that a power cut left damaged
// fails its check when it is read back, and is dropped.
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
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
  UndoRing() = default;
  UndoRing(const UndoRing&) = delete;
  UndoRing& operator=(const UndoRing&) = delete;
  ~UndoRing();

  // The path of the game file `name` when it holds exactly `bytes` now, so
  // that its blob can be a link to it; "" otherwise.
  using OnDisk = std::function<std::string(const std::string& name, const std::string& bytes)>;

  // Opens the record of a game folder (ending in '/'), keeping at most
  // `depth` steps; a record that cannot be read starts afresh. What no step
  // needs is removed from the folder.
  void Open(const std::string& gameFolder, int depth, OnDisk onDisk = {});
  bool IsOpen() const { return !folder_.empty(); }
  size_t UndoSteps() const { return undo_.size(); }
  size_t RedoSteps() const { return redo_.size(); }
  // The names of the files the steps hold.
  std::set<std::string> FileNames() const;

  // The bytes of a game file as the last save wrote them and as the last
  // step held them (either may be null), newest first: a state that still
  // holds them shares them, so that its step neither compares nor hashes
  // them again.
  std::array<FileBytes, 2> KnownBytes(const std::string& name) const;

  // A player's action: the state before it becomes the newest undo step,
  // and the redo steps go.
  void Push(const StateFiles& before);
  // The state `now` becomes the nearest redo step and the newest undo step
  // leaves the list into `restored`; false when there is none. A step whose
  // blob is damaged or missing is dropped and fails with an EngineError.
  bool Undo(const StateFiles& now, StateFiles& restored);
  // The same the other way: `now` becomes the newest undo step.
  bool Redo(const StateFiles& now, StateFiles& restored);

  // A save of the game's files is about to write `set`: the changes made
  // since the last save go to the log with the set's seal.
  void BeforeSave(const std::vector<SaveFile>& set);
  // The save went through (`written`) or failed before it changed anything.
  void AfterSave(bool written);

  // The disk the folder takes: the bytes of its files, and the blocks they
  // are given (a blob linked to a game file still there is counted too).
  long long DiskBytes() const;
  long long DiskBlocksBytes() const;

 private:
  // A step: for each file, its blob, or "" when the file is not there.
  using Step = std::vector<std::pair<std::string, std::string>>;

  Step Record(const StateFiles& state);
  // The state of a step; false when a blob is damaged or missing.
  bool Load(const Step& step, StateFiles& out) const;
  // The hash of a file's bytes, taken from the last save when it wrote them.
  std::string HashOf(const std::string& name, const FileBytes& bytes) const;
  void StoreBlob(const std::string& name, const std::string& bytes, const std::string& hash);
  void WriteBlob(const std::string& name, const std::string& bytes, const std::string& hash);
  void EnsureLog();
  // Every blob no step needs goes; or only those of `unsure_` that no step
  // needs any more.
  void RemoveUnused();
  void RemoveUnsure();
  void Dropped(const Step& step);
  // Counts the uses of blobs, by the steps and by `last_`.
  void Count(const std::string& hash, int by);
  void Count(const Step& step, int by);
  // `last_` of a file becomes these bytes and their blob.
  void Remember(const std::string& name, FileBytes bytes, std::string hash);
  void Trim();
  bool Move(bool back, const StateFiles& now, StateFiles& restored);
  // Reads the log; false when it is not one of ours. `dropped`: a chunk or
  // a step was left out, so the log is to be written afresh.
  bool ReadLog(const std::string& bytes, bool& dropped);
  std::string Snapshot() const;
  void WriteSnapshot();
  void Append(const std::string& text);

  std::string folder_;  // the game folder's ".kvundo/"
  std::string gameFolder_;
  size_t depth_ = 0;
  OnDisk onDisk_;
  std::vector<Step> undo_, redo_;  // undo_: oldest first; redo_: nearest first
  std::string pending_;            // changes not yet in the log
  bool chunkOpen_ = false;         // a chunk went to the log before a save
  long long logBytes_ = 0, snapshotBytes_ = 0;
  bool rewrite_ = false;  // the log must be written afresh at the next save
  // The state last recorded or restored, with its blobs: a file that still
  // holds these bytes is not stored again.
  std::map<std::string, std::pair<FileBytes, std::string>> last_;
  // The small files written by the saves that took the steps' changes to
  // the log, with the hashes their seals gave them (those of the save under
  // way in `sealing_`): the next step finds the register file as the
  // command's save left it, and neither makes its text nor hashes it again.
  std::map<std::string, std::pair<FileBytes, std::string>> saved_;
  std::vector<std::pair<std::string, std::pair<FileBytes, std::string>>> sealing_;
  std::map<std::string, bool> blobs_;  // the blobs in the folder: hash, compressed
  // The blobs that steps or `last_` name, with the number of times they do:
  // a blob not named here may go.
  std::unordered_map<std::string, int> uses_;
  std::vector<std::string> unsure_;  // blobs that steps dropped since the last save
  int fd_ = -1;                      // the log, open for appending
};

}  // namespace kv
