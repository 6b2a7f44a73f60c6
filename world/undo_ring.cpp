#include "world/undo_ring.h"

#include <dirent.h>
#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <algorithm>
#include <cerrno>

#include "engine/errors.h"
#include "engine/linefile.h"

namespace kv {

namespace {

constexpr std::string_view kHead = "kvundo 2";
constexpr const char* kRecordName = "ring";
constexpr std::string_view kCompressedEnd = ".z";
// From this size a blob is compressed: below it, one block of the disk
// holds the file either way, and a link costs nothing.
constexpr size_t kCompressFrom = 16 * 1024;
// The log is written afresh once its changes pass this, or the snapshot's
// own size when that is larger.
constexpr long long kLogSlack = 8 * 1024;

// A blob's name: the hash of the bytes it holds (BLAKE2b, 128 bits), in hex.
std::string BlobName(std::string_view bytes) {
  static const bool ready = sodium_init() >= 0;
  (void)ready;
  unsigned char hash[16];
  crypto_generichash(hash, sizeof hash, reinterpret_cast<const unsigned char*>(bytes.data()),
                     bytes.size(), nullptr, 0);
  static const char* hex = "0123456789abcdef";
  std::string name;
  for (unsigned char b : hash) {
    name += hex[b >> 4];
    name += hex[b & 15];
  }
  return name;
}

bool IsHash(std::string_view name) {
  return name.size() == 32 && name.find_first_not_of("0123456789abcdef") == std::string::npos;
}

// A blob's file name: its hash, with ".z" when it is compressed.
std::string BlobFile(const std::string& hash, bool compressed) {
  return compressed ? hash + std::string(kCompressedEnd) : hash;
}

[[noreturn]] void FailDamaged() {
  throw EngineError("Um passo de desfazer estava danificado (o disco falhou?) e foi descartado.");
}

// "= HASH NAME" or "- NAME" into a step's entry; false for any other line.
bool ReadEntry(const std::string& l, std::pair<std::string, std::string>& out) {
  if (l.size() > 35 && l.compare(0, 2, "= ") == 0 && IsHash(std::string_view(l).substr(2, 32)) &&
      l[34] == ' ') {
    out = {l.substr(35), l.substr(2, 32)};
    return true;
  }
  if (l.size() > 2 && l.compare(0, 2, "- ") == 0) {
    out = {l.substr(2), std::string()};
    return true;
  }
  return false;
}

void WriteEntry(std::string& out, const std::string& name, const std::string& hash) {
  out += hash.empty() ? "- " + name + "\n" : "= " + hash + " " + name + "\n";
}

}  // namespace

UndoRing::~UndoRing() {
  if (fd_ >= 0) close(fd_);
}

void UndoRing::Open(const std::string& gameFolder, int depth, OnDisk onDisk) {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  gameFolder_ = gameFolder;
  folder_ = gameFolder + kUndoFolder + "/";
  depth_ = static_cast<size_t>(std::max(depth, 0));
  if (onDisk) onDisk_ = std::move(onDisk);
  undo_.clear();
  redo_.clear();
  last_.clear();
  uses_.clear();
  saved_.clear();
  sealing_.clear();
  blobs_.clear();
  pending_.clear();
  unsure_.clear();
  chunkOpen_ = rewrite_ = false;
  logBytes_ = snapshotBytes_ = 0;

  std::string bytes;
  bool dropped = false;
  if (ReadBytes(folder_ + kRecordName, bytes)) {
    logBytes_ = static_cast<long long>(bytes.size());
    const bool read = ReadLog(bytes, dropped);
    depth_ = static_cast<size_t>(std::max(depth, 0));
    if (!read) {
      // Anything but a log of ours starts afresh.
      undo_.clear();
      redo_.clear();
      dropped = true;
    }
  }
  const size_t before = undo_.size() + redo_.size();
  Trim();
  dropped = dropped || undo_.size() + redo_.size() != before;
  uses_.clear();
  for (const auto* list : {&undo_, &redo_})
    for (const Step& step : *list) Count(step, 1);

  // The folder's files: blobs stay, anything else of ours (temporary files
  // of a blob or a log never finished) goes.
  if (DIR* dir = opendir(folder_.c_str())) {
    while (struct dirent* e = readdir(dir)) {
      const std::string name = e->d_name;
      const bool compressed =
          name.size() == 34 && name.compare(32, 2, kCompressedEnd.data(), 2) == 0;
      if (IsHash(std::string_view(name).substr(0, 32)) && (name.size() == 32 || compressed))
        blobs_[name.substr(0, 32)] = compressed;
      else if (name != "." && name != ".." && name != kRecordName)
        unlink((folder_ + name).c_str());
    }
    closedir(dir);
  }
  // The log written afresh must be on disk before a blob it no longer names
  // goes.
  if (dropped) WriteSnapshot();
  if (!rewrite_) RemoveUnused();
}

bool UndoRing::ReadLog(const std::string& bytes, bool& dropped) {
  const Lines lines = SplitLines(bytes);
  size_t i = 0;
  auto next = [&](std::string_view prefix, int& n) {
    if (i >= lines.size() || lines[i].rfind(prefix, 0) != 0) return false;
    return TryParseInt(lines[i++].substr(prefix.size()), n) && n >= 0;
  };
  int logDepth = 0, undoCount = 0;
  if (lines.empty() || lines[i++] != kHead || !next("depth ", logDepth) ||
      !next("undo ", undoCount))
    return false;
  std::vector<Step> steps;
  for (; i < lines.size() && lines[i] != "snapshot"; ++i) {
    std::pair<std::string, std::string> entry;
    if (lines[i] == "step")
      steps.emplace_back();
    else if (!steps.empty() && ReadEntry(lines[i], entry))
      steps.back().push_back(std::move(entry));
    else
      return false;
  }
  if (i >= lines.size() || static_cast<size_t>(undoCount) > steps.size()) return false;
  ++i;
  undo_.assign(steps.begin(), steps.begin() + undoCount);
  redo_.assign(steps.begin() + undoCount, steps.end());
  snapshotBytes_ = 0;
  for (size_t k = 0; k < i; ++k) snapshotBytes_ += static_cast<long long>(lines[k].size()) + 1;
  const size_t depthNow = depth_;
  depth_ = static_cast<size_t>(logDepth);

  // The chunks: each a list of changes and the seal of the save that went
  // with them, then "ok" once that save went through.
  while (i < lines.size()) {
    if (lines[i++] != "chunk") {
      dropped = true;
      break;
    }
    std::vector<std::pair<std::string, Step>> changes;
    Step seal;
    Step* into = nullptr;
    bool whole = true, ended = false;
    for (; i < lines.size() && whole; ++i) {
      const std::string& l = lines[i];
      std::pair<std::string, std::string> entry;
      if (l == "end") {
        ended = true;
        ++i;
        break;
      }
      if (l == "seal") {
        whole = into != &seal;
        into = &seal;
      } else if (l == "push" || l == "undo" || l == "redo" || l == "dropundo" || l == "dropredo") {
        whole = into != &seal;
        changes.emplace_back(l, Step());
        into = &changes.back().second;
      } else if (into && ReadEntry(l, entry)) {
        into->push_back(std::move(entry));
      } else {
        whole = false;
      }
    }
    if (!whole || !ended) {
      // Cut short (a power cut): it and anything after it count for nothing.
      dropped = true;
      break;
    }
    const bool done = i < lines.size() && lines[i] == "ok";
    if (done) ++i;
    bool counts = done;
    if (!done && i >= lines.size()) {
      // The last chunk, killed before its mark: it counts when its save
      // went through, which the game's files tell.
      counts = true;
      for (const auto& [name, hash] : seal) {
        std::string now;
        const bool there = ReadBytes(gameFolder_ + name, now);
        counts = counts && (hash.empty() ? !there : there && BlobName(now) == hash);
      }
    }
    if (!counts) {
      dropped = true;
      continue;
    }
    for (auto& [op, step] : changes) {
      const bool fits = op == "push" || ((op == "undo" || op == "dropundo") && !undo_.empty()) ||
                        ((op == "redo" || op == "dropredo") && !redo_.empty());
      if (!fits) return false;
      if (op == "push") {
        undo_.push_back(std::move(step));
        redo_.clear();
      } else if (op == "undo") {
        undo_.pop_back();
        redo_.insert(redo_.begin(), std::move(step));
      } else if (op == "redo") {
        redo_.erase(redo_.begin());
        undo_.push_back(std::move(step));
      } else if (op == "dropundo") {
        undo_.pop_back();
      } else {
        redo_.erase(redo_.begin());
      }
      Trim();
    }
  }
  dropped = dropped || static_cast<size_t>(logDepth) != depthNow;
  depth_ = depthNow;
  return true;
}

std::set<std::string> UndoRing::FileNames() const {
  std::set<std::string> names;
  for (const auto* list : {&undo_, &redo_})
    for (const Step& step : *list)
      for (const auto& [name, blob] : step) names.insert(name);
  return names;
}

void UndoRing::Trim() {
  while (undo_.size() + redo_.size() > depth_) {
    if (!undo_.empty()) {
      Dropped(undo_.front());
      undo_.erase(undo_.begin());
    } else {
      Dropped(redo_.back());
      redo_.pop_back();
    }
  }
}

void UndoRing::Dropped(const Step& step) {
  Count(step, -1);
  for (const auto& [name, hash] : step)
    if (!hash.empty()) unsure_.push_back(hash);
}

void UndoRing::Count(const std::string& hash, int by) {
  if (hash.empty()) return;
  auto it = uses_.try_emplace(hash, 0).first;
  if ((it->second += by) <= 0) uses_.erase(it);
}

void UndoRing::Count(const Step& step, int by) {
  for (const auto& [name, hash] : step) Count(hash, by);
}

void UndoRing::Remember(const std::string& name, FileBytes bytes, std::string hash) {
  Count(hash, 1);
  auto [it, added] = last_.try_emplace(name);
  if (!added) {
    Count(it->second.second, -1);
    unsure_.push_back(it->second.second);
  }
  it->second = {std::move(bytes), std::move(hash)};
}

void UndoRing::StoreBlob(const std::string& name, const std::string& bytes,
                         const std::string& hash) {
  if (blobs_.count(hash)) return;
  try {
    WriteBlob(name, bytes, hash);
  } catch (const EngineError&) {
    // The folder is made with the first blob, and again when it was removed
    // during play; any other failure comes back.
    if (mkdir(folder_.c_str(), 0755) != 0) throw;
    WriteBlob(name, bytes, hash);
  }
}

void UndoRing::WriteBlob(const std::string& name, const std::string& bytes,
                         const std::string& hash) {
  if (bytes.size() >= kCompressFrom) {
    const QByteArray packed =
        qCompress(QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size())), 1);
    SaveOne(folder_ + BlobFile(hash, true),
            std::string_view(packed.constData(), static_cast<size_t>(packed.size())), false);
    blobs_[hash] = true;
    return;
  }
  // The game file that holds these bytes was written whole and renamed into
  // place by a save; the saves only ever rename a new file over it, so a
  // second name keeps these bytes as they are.
  const std::string there = onDisk_ ? onDisk_(name, bytes) : std::string();
  if (there.empty() || link(there.c_str(), (folder_ + hash).c_str()) != 0)
    SaveOne(folder_ + hash, bytes, false);
  blobs_[hash] = false;
}

std::string UndoRing::HashOf(const std::string& name, const FileBytes& bytes) const {
  auto it = saved_.find(name);
  if (it != saved_.end() && (it->second.first == bytes || *it->second.first == *bytes))
    return it->second.second;
  return BlobName(*bytes);
}

std::array<FileBytes, 2> UndoRing::KnownBytes(const std::string& name) const {
  std::array<FileBytes, 2> known;
  if (auto it = saved_.find(name); it != saved_.end()) known[0] = it->second.first;
  if (auto it = last_.find(name); it != last_.end()) known[1] = it->second.first;
  return known;
}

UndoRing::Step UndoRing::Record(const StateFiles& state) {
  Step step;
  for (const auto& [name, bytes] : state) {
    if (!bytes) {
      step.emplace_back(name, std::string());
      continue;
    }
    auto it = last_.find(name);
    if (it == last_.end() || (it->second.first != bytes && *it->second.first != *bytes)) {
      std::string hash = HashOf(name, bytes);
      StoreBlob(name, *bytes, hash);
      Remember(name, bytes, hash);
      step.emplace_back(name, std::move(hash));
      continue;
    }
    step.emplace_back(name, it->second.second);
  }
  return step;
}

bool UndoRing::Load(const Step& step, StateFiles& out) const {
  out.clear();
  for (const auto& [name, hash] : step) {
    if (hash.empty()) {
      out[name] = nullptr;
      continue;
    }
    auto kind = blobs_.find(hash);
    std::string file;
    if (kind == blobs_.end() || !ReadBytes(folder_ + BlobFile(hash, kind->second), file))
      return false;
    if (kind->second) {
      const QByteArray bytes =
          qUncompress(QByteArray::fromRawData(file.data(), static_cast<qsizetype>(file.size())));
      file.assign(bytes.constData(), static_cast<size_t>(bytes.size()));
    }
    if (BlobName(file) != hash) return false;
    out[name] = std::make_shared<const std::string>(std::move(file));
  }
  return true;
}

void UndoRing::EnsureLog() {
  // The first change of a folder without a log: the log begins with the
  // steps as they are before it.
  if (logBytes_ == 0 && pending_.empty()) WriteSnapshot();
}

void UndoRing::Push(const StateFiles& before) {
  if (depth_ == 0) return;
  EnsureLog();
  Step step = Record(before);
  pending_ += "push\n";
  for (const auto& [name, hash] : step) WriteEntry(pending_, name, hash);
  Count(step, 1);
  undo_.push_back(std::move(step));
  for (const Step& dropped : redo_) Dropped(dropped);
  redo_.clear();
  Trim();
}

bool UndoRing::Move(bool back, const StateFiles& now, StateFiles& restored) {
  std::vector<Step>& from = back ? undo_ : redo_;
  if (from.empty()) return false;
  EnsureLog();
  Step current = Record(now);
  const auto source = back ? from.end() - 1 : from.begin();
  if (!Load(*source, restored)) {
    Dropped(*source);
    from.erase(source);
    pending_ += back ? "dropundo\n" : "dropredo\n";
    FailDamaged();
  }
  for (const auto& [name, hash] : *source)
    if (!hash.empty()) Remember(name, restored[name], hash);
  pending_ += back ? "undo\n" : "redo\n";
  for (const auto& [name, hash] : current) WriteEntry(pending_, name, hash);
  Count(*source, -1);
  from.erase(source);
  Count(current, 1);
  if (back)
    redo_.insert(redo_.begin(), std::move(current));
  else
    undo_.push_back(std::move(current));
  Trim();
  return true;
}

bool UndoRing::Undo(const StateFiles& now, StateFiles& restored) {
  return Move(true, now, restored);
}

bool UndoRing::Redo(const StateFiles& now, StateFiles& restored) {
  return Move(false, now, restored);
}

void UndoRing::BeforeSave(const std::vector<SaveFile>& set) {
  chunkOpen_ = false;
  sealing_.clear();
  if (pending_.empty() || !IsOpen()) return;
  if (logBytes_ == 0) {
    // No log to add to (it could not be written): the whole of it follows
    // the save.
    rewrite_ = true;
    return;
  }
  std::string chunk = "chunk\n" + pending_ + "seal\n";
  for (const SaveFile& f : set) {
    if (f.path.compare(0, gameFolder_.size(), gameFolder_) != 0) continue;
    std::string name = f.path.substr(gameFolder_.size());
    std::string hash = f.remove ? "" : BlobName(f.bytes);
    WriteEntry(chunk, name, hash);
    // A large file (the map) is not kept twice: the next step hashes it.
    FileBytes kept;
    if (!f.remove && f.bytes.size() < kCompressFrom)
      kept = std::make_shared<const std::string>(f.bytes);
    sealing_.emplace_back(std::move(name), std::pair(std::move(kept), std::move(hash)));
  }
  chunk += "end\n";
  Append(chunk);
  chunkOpen_ = true;
}

void UndoRing::AfterSave(bool written) {
  if (!written) {
    // The changes go to the log again with the next save; the chunk left
    // there without its mark counts for nothing.
    chunkOpen_ = false;
    sealing_.clear();
    return;
  }
  for (auto& [name, file] : sealing_) {
    if (file.first)
      saved_.insert_or_assign(name, std::move(file));
    else
      saved_.erase(name);
  }
  sealing_.clear();
  if (chunkOpen_) Append("ok\n");
  if (chunkOpen_ || rewrite_) pending_.clear();
  chunkOpen_ = false;
  if (rewrite_ || logBytes_ - snapshotBytes_ > std::max(kLogSlack, snapshotBytes_)) WriteSnapshot();
  RemoveUnsure();
}

void UndoRing::Append(const std::string& text) {
  if (fd_ < 0) fd_ = open((folder_ + kRecordName).c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  if (fd_ >= 0 && WriteAll(fd_, text)) {
    logBytes_ += static_cast<long long>(text.size());
    return;
  }
  // A log that cannot be added to is written whole after the next save.
  rewrite_ = true;
}

std::string UndoRing::Snapshot() const {
  std::string out(kHead);
  out += "\ndepth " + std::to_string(depth_) + "\nundo " + std::to_string(undo_.size()) + "\n";
  for (const auto* list : {&undo_, &redo_})
    for (const Step& step : *list) {
      out += "step\n";
      for (const auto& [name, hash] : step) WriteEntry(out, name, hash);
    }
  out += "snapshot\n";
  return out;
}

void UndoRing::WriteSnapshot() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  const std::string bytes = Snapshot();
  try {
    mkdir(folder_.c_str(), 0755);
    SaveOne(folder_ + kRecordName, bytes, false);
    logBytes_ = snapshotBytes_ = static_cast<long long>(bytes.size());
    rewrite_ = false;
  } catch (const EngineError&) {
    // Tried again after the next save; the steps in memory still serve.
    rewrite_ = true;
  }
}

void UndoRing::RemoveUnused() {
  unsure_.clear();
  for (auto it = blobs_.begin(); it != blobs_.end();) {
    if (uses_.count(it->first)) {
      ++it;
      continue;
    }
    unlink((folder_ + BlobFile(it->first, it->second)).c_str());
    it = blobs_.erase(it);
  }
}

void UndoRing::RemoveUnsure() {
  // Only the few blobs that may have gone out of use are looked at.
  for (const std::string& hash : unsure_) {
    auto it = blobs_.find(hash);
    if (it == blobs_.end() || uses_.count(hash)) continue;
    unlink((folder_ + BlobFile(hash, it->second)).c_str());
    blobs_.erase(it);
  }
  unsure_.clear();
}

long long UndoRing::DiskBytes() const {
  long long total = 0;
  struct stat st;
  for (const auto& [hash, compressed] : blobs_)
    if (stat((folder_ + BlobFile(hash, compressed)).c_str(), &st) == 0) total += st.st_size;
  if (stat((folder_ + kRecordName).c_str(), &st) == 0) total += st.st_size;
  return total;
}

long long UndoRing::DiskBlocksBytes() const {
  long long total = 0;
  struct stat st;
  for (const auto& [hash, compressed] : blobs_)
    if (stat((folder_ + BlobFile(hash, compressed)).c_str(), &st) == 0)
      total += static_cast<long long>(st.st_blocks) * 512;
  if (stat((folder_ + kRecordName).c_str(), &st) == 0)
    total += static_cast<long long>(st.st_blocks) * 512;
  return total;
}

}  // namespace kv
