/*
 * Keeps, per path, the bytes and stamp of a game file this program last read or wrote, with the
 * lines and script parsed from them, so they are reused while the file stays unchanged. Current is
 * the way in for readers: it checks the kept entry with StillHolds and rereads the file when that
 * fails. Saves use Holds, Wrote and Forget to keep the map in step with the disk.
 */
#include "engine/game_files.h"

#include <algorithm>
#include <ctime>

namespace kv {

namespace {

// Longer than the coarsest clock a file system stamps files with.
constexpr long long kSettleNs = 50'000'000;

long long NowNs() {
  timespec t;
  clock_gettime(CLOCK_REALTIME, &t);
  return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

// A file last changed well before now: a later change gets a later time.
bool Settled(const FileStamp& stamp) {
  // Example: mtime 1.000 s, ctime 1.010 s and now 1.040 s give 1.060 > 1.040, so the file is not
  // settled and the next check compares bytes; from about 1.060 s on it counts as settled.
  return std::max(stamp.mtimeNs, stamp.ctimeNs) + kSettleNs < NowNs();
}

}  // namespace

bool ReadKnownFile(const std::string& path, KnownFile& out) {
  if (path.empty() || !ReadBytes(path, out.bytes, &out.stamp)) return false;
  out.settled = Settled(out.stamp);
  return true;
}

bool StillHolds(const std::string& path, KnownFile& known) {
  FileStamp now;
  // A path with no regular file gives a null stamp, which the overload reports as not holding.
  return StillHolds(path, known, StampOf(path, now) ? &now : nullptr);
}

bool StillHolds(const std::string& path, KnownFile& known, const FileStamp* now) {
  if (!now || !(*now == known.stamp)) return false;
  if (known.settled) return true;
  // Changed in the same moment it was known: only its bytes can tell.
  KnownFile again;
  // The stamp and settledness come from this read, so a file whose times have since aged stops
  // being reread.
  if (!ReadKnownFile(path, again) || again.bytes != known.bytes) return false;
  known.stamp = again.stamp;
  known.settled = again.settled;
  return true;
}

void KnowWritten(const std::string& path, std::string bytes, KnownFile& out) {
  out.bytes = std::move(bytes);
  // A default stamp has size -1, which no file on disk matches, so the next check reads the file
  // again.
  if (!StampOf(path, out.stamp)) out.stamp = FileStamp();
  out.settled = Settled(out.stamp);
}

GameFileStore::Entry* GameFileStore::Current(const std::string& path) {
  auto it = files_.find(path);
  if (it != files_.end() && StillHolds(path, it->second.file)) return &it->second;
  Entry fresh;
  if (!ReadKnownFile(path, fresh.file)) {
    if (it != files_.end()) files_.erase(it);
    return nullptr;
  }
  // Assigning a new Entry drops the lines and script parsed from the old bytes.
  Entry& e = files_[path];
  e = std::move(fresh);
  return &e;
}

bool GameFileStore::Lines(const std::string& path, std::shared_ptr<const kv::Lines>& out) {
  Entry* e = Current(path);
  if (!e) return false;
  if (!e->lines) e->lines = std::make_shared<const kv::Lines>(SplitLines(e->file.bytes));
  out = e->lines;
  return true;
}

bool GameFileStore::Script(const std::string& path, ScriptLines& out) {
  Entry* e = Current(path);
  if (!e) return false;
  if (!e->scriptMade) {
    e->script = ScriptLines(SplitLines(e->file.bytes));
    e->scriptMade = true;
  }
  out = e->script;
  return true;
}

bool GameFileStore::Holds(const std::string& path, std::string_view bytes) {
  auto it = files_.find(path);
  // Comparing bytes first rejects a changed table without touching the disk.
  return it != files_.end() && it->second.file.bytes == bytes && StillHolds(path, it->second.file);
}

bool GameFileStore::Kept(const std::string& path) {
  auto it = files_.find(path);
  return it != files_.end() && StillHolds(path, it->second.file);
}

void GameFileStore::Wrote(const std::string& path, std::string bytes) {
  Entry& e = files_[path];
  // Reset so that no lines or script from earlier bytes outlive the write.
  e = Entry();
  KnowWritten(path, std::move(bytes), e.file);
}

}  // namespace kv
