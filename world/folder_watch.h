#pragma once
// A live game beside the author's editor (--watch): the game folder's
// scripts and command tables are watched; a change is noted in "debug.txt"
// (the next run reads the new text, as always), and a changed script that
// no longer lints shows its findings once in the error box.
#include <QObject>
#include <map>
#include <string>

#include "engine/linefile.h"

class QFileSystemWatcher;

namespace kv {

class Game;

class FolderWatch : public QObject {
 public:
  // Watches the folder of a game that has started up (its folder is known).
  explicit FolderWatch(Game& g);
  ~FolderWatch() override;

  // Looks at the scripts now; the watcher's signals call it, and the
  // headless player before each step.
  void Check();

 private:
  void Rewatch();
  void Changed(const std::string& name, bool removed);

  Game& g_;
  std::string folder_;
  QFileSystemWatcher* watcher_;
  std::map<std::string, FileStamp> stamps_;   // every ".scx" file, by name
  std::map<std::string, std::string> shown_;  // the findings last shown, by file
};

}  // namespace kv
