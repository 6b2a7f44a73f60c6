#pragma once
// Writing the game's files so that no crash, full disk or failed write
// loses the saved game or leaves a mixed one.
//
// One file is written to a temporary file beside it, synced, and renamed
// over the old one: a crash leaves the old file or the new one, whole.
//
// Files that belong together (the register file and the object table of
// one run; every table at exit) are written as a set, all or nothing:
//
//   1. each new file is written to its temporary file and synced;
//   2. the marker `.kvsave` is written (to a temporary file, synced, and
//      renamed into place, then the folder synced): it lists each temporary
//      file and the file it replaces. Once it is on disk the set is
//      committed;
//   3. the temporary files are renamed over the old files, the folder is
//      synced, and the marker is removed.
//
// A crash before step 2 leaves the old files and some temporary files; one
// after it leaves the marker. At the next start `RecoverSaves` completes a
// committed set (renames what the marker lists and is still there) and then
// removes every temporary file of ours, so the folder holds the files of
// one save, never some of one and some of the other.
//
// A set may also remove files, and hold files of a hidden folder of the
// folder (such as ".kvundo/"); such a folder's leftover
// temporary files are its owner's to clear. A file marked `sync = false`
// need only be whole after the program was killed, not after a power cut
// (its reader checks it): it is not synced, and a set with fewer than two
// synced changes skips the syncs that only order those changes, so it costs
// the syncs of its one synced file. Whatever stops the program, the set is
// still all or nothing.
//
// Temporary files are named ".NAME.kvtmp.XXXXXX" (NAME the file they
// replace), hidden and distinct from anything a game ships.
#include <string>
#include <string_view>
#include <vector>

#include "engine/linefile.h"

namespace kv {

inline constexpr const char* kSaveMarker = ".kvsave";

struct SaveFile {
  std::string path;  // in the folder given to SaveSet, or in a hidden folder of it
  std::string bytes;
  bool sync = true;     // synced to disk before it takes the old file's place
  bool remove = false;  // the file is removed instead (bytes unused)
};

// Writes one file so that the old one survives any failure; fails with an
// error naming the file, and then leaves no temporary file behind. Without
// `sync` the file is whole after a kill but not synced to disk.
void SaveOne(const std::string& path, std::string_view bytes, bool sync = true);
// Writes a new file that never replaces another: folder + stem + ext, or
// when that name is taken stem + "-2" + ext, "-3" and so on, written whole
// under a temporary name, synced and only then given its name. Returns the
// path written; fails with an error naming the file.
std::string SaveNew(const std::string& folder, const std::string& stem, const std::string& ext,
                    std::string_view bytes);
// Writes the files of `folder` as one set (see above). On a failure before
// the set is committed nothing has changed, no temporary file is left, and
// the error names the file that could not be written.
void SaveSet(const std::string& folder, const std::vector<SaveFile>& files);

// Writes all the bytes to a file, going on after interrupted calls; false
// (errno set) when the disk takes no more.
bool WriteAll(int fd, std::string_view bytes);
// Syncs a folder, so that the renames made in it last.
void SyncFolder(const std::string& folder);

// True for a name that SaveOne or SaveSet gives a temporary file.
bool IsSaveTemporary(std::string_view fileName);
// Completes a committed set and removes every temporary file of ours left
// in the folder ("kvtmp" files of saves, ".kvdl" files of downloads).
void RecoverSaves(const std::string& folder);
// The program's start: RecoverSaves, and a write beyond the file-size limit
// becomes a failed write reported like any other instead of a signal that
// ends the program (SIGXFSZ is ignored).
void StartSaves(const std::string& folder);

}  // namespace kv
