#include "world/undo_ring.h"

#include <dirent.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <algorithm>

#include "engine/errors.h"
#include "engine/linefile.h"

namespace kv {

namespace {

constexpr std::string_view kHead = "kvundo 1";
constexpr std::string_view kEnd = "fim";
constexpr const char* kRecordName = "ring";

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

bool IsBlobName(const std::string& name) {
  return name.size() == 32 && name.find_first_not_of("0123456789abcdef") == std::string::npos;
}

[[noreturn]] void FailDamaged() {
  throw EngineError("Um passo de desfazer estava danificado (o disco falhou?) e foi descartado.");
}

}  // namespace

void UndoRing::Open(const std::string& gameFolder, int depth) {
  folder_ = gameFolder + kUndoFolder + "/";
  depth_ = static_cast<size_t>(std::max(depth, 0));
  undo_.clear();
  redo_.clear();
  last_.clear();
  blobs_.clear();
  changed_ = false;

  std::string bytes;
  if (ReadBytes(folder_ + kRecordName, bytes)) {
    // Anything but a whole record of ours starts afresh.
    const Lines lines = SplitLines(bytes);
    std::vector<Step> steps;
    size_t undoCount = 0;
    bool whole = lines.size() >= 3 && lines[0] == kHead && lines.back() == kEnd &&
                 lines[1].rfind("undo ", 0) == 0;
    if (whole) {
      int n = 0;
      whole = TryParseInt(lines[1].substr(5), n) && n >= 0;
      undoCount = static_cast<size_t>(std::max(n, 0));
    }
    for (size_t i = 2; whole && i + 1 < lines.size(); ++i) {
      const std::string& l = lines[i];
      if (l == "step") {
        steps.emplace_back();
      } else if (!steps.empty() && l.size() > 35 && l.compare(0, 2, "= ") == 0 &&
                 IsBlobName(l.substr(2, 32)) && l[34] == ' ') {
        steps.back().emplace_back(l.substr(35), l.substr(2, 32));
      } else if (!steps.empty() && l.size() > 2 && l.compare(0, 2, "- ") == 0) {
        steps.back().emplace_back(l.substr(2), std::string());
      } else {
        whole = false;
      }
    }
    if (whole && undoCount <= steps.size()) {
      undo_.assign(steps.begin(), steps.begin() + static_cast<long>(undoCount));
      redo_.assign(steps.begin() + static_cast<long>(undoCount), steps.end());
    } else {
      changed_ = true;
    }
  }
  const size_t before = undo_.size() + redo_.size();
  Trim();
  changed_ = changed_ || undo_.size() + redo_.size() != before;

  // The folder's files: blobs stay, anything else of ours (temporary files
  // of a save that never happened) goes; so do the blobs no step names,
  // unless the record on disk still names them until the next one is
  // written.
  if (DIR* dir = opendir(folder_.c_str())) {
    while (struct dirent* e = readdir(dir)) {
      const std::string name = e->d_name;
      if (IsBlobName(name))
        blobs_.insert(name);
      else if (name != "." && name != ".." && name != kRecordName)
        unlink((folder_ + name).c_str());
    }
    closedir(dir);
  }
  if (!changed_) RemoveUnused();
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
    if (!undo_.empty())
      undo_.erase(undo_.begin());
    else
      redo_.pop_back();
  }
}

std::string UndoRing::StoreBlob(const std::string& bytes) {
  const std::string name = BlobName(bytes);
  if (blobs_.count(name)) return name;
  mkdir(folder_.c_str(), 0755);
  const QByteArray packed =
      qCompress(QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size())), 1);
  SaveOne(folder_ + name, std::string_view(packed.constData(), static_cast<size_t>(packed.size())),
          false);
  blobs_.insert(name);
  return name;
}

UndoRing::Step UndoRing::Record(const StateFiles& state) {
  Step step;
  for (const auto& [name, bytes] : state) {
    if (!bytes) {
      step.emplace_back(name, std::string());
      continue;
    }
    auto it = last_.find(name);
    if (it == last_.end() || (it->second.first != bytes && *it->second.first != *bytes))
      it = last_.insert_or_assign(name, std::pair(bytes, StoreBlob(*bytes))).first;
    step.emplace_back(name, it->second.second);
  }
  return step;
}

bool UndoRing::Load(const Step& step, StateFiles& out) const {
  out.clear();
  for (const auto& [name, blob] : step) {
    if (blob.empty()) {
      out[name] = nullptr;
      continue;
    }
    std::string packed;
    if (!ReadBytes(folder_ + blob, packed)) return false;
    const QByteArray bytes =
        qUncompress(QByteArray::fromRawData(packed.data(), static_cast<qsizetype>(packed.size())));
    std::string file(bytes.constData(), static_cast<size_t>(bytes.size()));
    if (BlobName(file) != blob) return false;
    out[name] = std::make_shared<const std::string>(std::move(file));
  }
  return true;
}

void UndoRing::Push(const StateFiles& before) {
  if (depth_ == 0) return;
  undo_.push_back(Record(before));
  redo_.clear();
  Trim();
  changed_ = true;
}

bool UndoRing::Undo(const StateFiles& now, StateFiles& restored) {
  if (undo_.empty()) return false;
  Step current = Record(now);
  if (!Load(undo_.back(), restored)) {
    undo_.pop_back();
    changed_ = true;
    FailDamaged();
  }
  for (const auto& [name, blob] : undo_.back())
    if (!blob.empty()) last_.insert_or_assign(name, std::pair(restored[name], blob));
  undo_.pop_back();
  redo_.insert(redo_.begin(), std::move(current));
  changed_ = true;
  return true;
}

bool UndoRing::Redo(const StateFiles& now, StateFiles& restored) {
  if (redo_.empty()) return false;
  Step current = Record(now);
  if (!Load(redo_.front(), restored)) {
    redo_.erase(redo_.begin());
    changed_ = true;
    FailDamaged();
  }
  for (const auto& [name, blob] : redo_.front())
    if (!blob.empty()) last_.insert_or_assign(name, std::pair(restored[name], blob));
  redo_.erase(redo_.begin());
  undo_.push_back(std::move(current));
  Trim();
  changed_ = true;
  return true;
}

SaveFile UndoRing::RecordFile() const {
  std::string out(kHead);
  out += "\nundo " + std::to_string(undo_.size()) + "\n";
  for (const auto* list : {&undo_, &redo_})
    for (const Step& step : *list) {
      out += "step\n";
      for (const auto& [name, blob] : step)
        out += blob.empty() ? "- " + name + "\n" : "= " + blob + " " + name + "\n";
    }
  out += kEnd;
  out += '\n';
  // Checked when it is read back, so a power cut costs it no sync.
  SaveFile f;
  f.path = folder_ + kRecordName;
  f.bytes = std::move(out);
  f.sync = false;
  return f;
}

void UndoRing::Written() {
  changed_ = false;
  RemoveUnused();
}

void UndoRing::RemoveUnused() {
  std::set<std::string> used;
  for (const auto* list : {&undo_, &redo_})
    for (const Step& step : *list)
      for (const auto& [name, blob] : step)
        if (!blob.empty()) used.insert(blob);
  for (const auto& [name, kept] : last_) used.insert(kept.second);
  for (auto it = blobs_.begin(); it != blobs_.end();) {
    if (used.count(*it)) {
      ++it;
      continue;
    }
    unlink((folder_ + *it).c_str());
    it = blobs_.erase(it);
  }
}

long long UndoRing::DiskBytes() const {
  long long total = 0;
  struct stat st;
  for (const std::string& b : blobs_)
    if (stat((folder_ + b).c_str(), &st) == 0) total += st.st_size;
  if (stat((folder_ + kRecordName).c_str(), &st) == 0) total += st.st_size;
  return total;
}

}  // namespace kv
