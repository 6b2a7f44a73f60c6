#pragma once
// What the program keeps of the game files it read or wrote, so that a file
// that did not change on disk is neither read nor written again: scripts,
// the command table and the saved tables here, decoded pictures in the game
// (world/picture_cache.h).
//
// A file is known by its stamp (size, times, inode) when it was read or
// written. File times on disk are coarse (a few milliseconds), so a file
// changed within the same moment as it was read may keep its stamp: until
// its times are older than that, a known file is checked by its bytes
// instead, which still costs no parsing, no decoding and no writing.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/linefile.h"
#include "engine/script_lines.h"

namespace kv {

struct KnownFile {
  FileStamp stamp;
  std::string bytes;
  bool settled = false;  // its times are older than the moment it was known
};
// Reads a file and its stamp; false when it cannot be opened.
bool ReadKnownFile(const std::string& path, KnownFile& out);
// Whether the file still holds what `known` says; a file that does may
// become settled.
bool StillHolds(const std::string& path, KnownFile& known);
// The same with the file's stamp just taken (null: there is no such file).
bool StillHolds(const std::string& path, KnownFile& known, const FileStamp* now);
// Records what a file holds after it was written with these bytes.
void KnowWritten(const std::string& path, std::string bytes, KnownFile& out);

class GameFileStore {
 public:
  // The lines of a file, read again only when it changed; false when it
  // cannot be opened.
  bool Lines(const std::string& path, std::shared_ptr<const kv::Lines>& out);
  // The same as a script, with its labels indexed.
  bool Script(const std::string& path, ScriptLines& out);
  // True when the file holds exactly these bytes, as this program last read
  // or wrote them.
  bool Holds(const std::string& path, std::string_view bytes);
  void Wrote(const std::string& path, std::string bytes);
  // True when the file still holds what this program last read or wrote.
  bool Kept(const std::string& path);
  void Forget(const std::string& path) { files_.erase(path); }

 private:
  struct Entry {
    KnownFile file;
    std::shared_ptr<const kv::Lines> lines;
    ScriptLines script;
    bool scriptMade = false;
  };
  // The entry of a file that still holds what it says, read anew when not.
  Entry* Current(const std::string& path);
  std::unordered_map<std::string, Entry> files_;
};

}  // namespace kv
