#include "world/folder_watch.h"

#include <QFileSystemWatcher>
#include <filesystem>

#include "engine/strings.h"
#include "world/game.h"
#include "world/lint.h"

namespace kv {

namespace {

std::map<std::string, FileStamp> Scripts(const std::string& folder) {
  std::map<std::string, FileStamp> out;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(folder, ec)) {
    const std::string name = e.path().filename().string();
    FileStamp stamp;
    if (EndsWith(name, ".scx") && StampOf(folder + name, stamp)) out[name] = stamp;
  }
  return out;
}

}  // namespace

FolderWatch::FolderWatch(Game& g)
    : g_(g), folder_(g.s.gameFolder), watcher_(new QFileSystemWatcher(this)) {
  stamps_ = Scripts(folder_);
  // The folder tells of scripts added or saved by replacing the file (as
  // many editors save); the files of changes made in place.
  connect(watcher_, &QFileSystemWatcher::directoryChanged, this, [this] { Check(); });
  connect(watcher_, &QFileSystemWatcher::fileChanged, this, [this] { Check(); });
  Rewatch();
}

FolderWatch::~FolderWatch() = default;

void FolderWatch::Rewatch() {
  QStringList paths{QString::fromStdString(folder_)};
  for (const auto& [name, stamp] : stamps_) paths << QString::fromStdString(folder_ + name);
  // A file replaced by a new one is no longer watched; add it again.
  QStringList missing;
  const QStringList watched = watcher_->files() + watcher_->directories();
  for (const QString& p : paths)
    if (!watched.contains(p)) missing << p;
  if (!missing.isEmpty()) watcher_->addPaths(missing);
}

void FolderWatch::Check() {
  std::map<std::string, FileStamp> now = Scripts(folder_);
  for (const auto& [name, stamp] : now) {
    auto before = stamps_.find(name);
    if (before == stamps_.end() || !(before->second == stamp)) Changed(name, false);
  }
  for (const auto& [name, stamp] : stamps_)
    if (!now.count(name)) Changed(name, true);
  if (now != stamps_) {
    stamps_ = std::move(now);
    Rewatch();
  }
}

void FolderWatch::Changed(const std::string& name, bool removed) {
  g_.DebugLog((removed ? "Arquivo removido: " : "Arquivo alterado: ") + name);
  if (removed) {
    shown_.erase(name);
    return;
  }
  bool error = false;
  std::string text;
  for (const LintFinding& f : LintGame(folder_, g_.s.programName, GameCommands())) {
    if (f.file != name) continue;
    error = error || f.error;
    if (!text.empty()) text += "\n";
    text += f.file + ":" + IntText(f.line) + (f.error ? ": error: " : ": warning: ") + f.text;
  }
  if (!error) {
    shown_.erase(name);
    return;
  }
  // The same findings again (the file saved once more unmended) are not
  // shown twice.
  if (shown_[name] == text) return;
  shown_[name] = text;
  g_.ReportError(text);
}

}  // namespace kv
