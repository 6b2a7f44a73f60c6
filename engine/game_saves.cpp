// The saves of the game's state: the end of every run, the object table of
// "reset objs", and any set of tables (the exit save).
#include "engine/engine.h"
#include "engine/errors.h"
#include "engine/linefile.h"
#include "engine/saves.h"

namespace kv {

namespace {
[[noreturn]] void FailOutsideFolder(const std::string& name) {
  throw EngineError("O arquivo \"" + name + "\" n\xE3o foi gravado: o nome sai da pasta do jogo");
}
}  // namespace

Lines Engine::RegisterFileLines() const {
  Lines out;
  out.reserve(s.regs.size());
  for (const std::string& r : s.regs) out.push_back(EntryWithoutLineBreaks(r));
  return out;
}

void Engine::SaveTables(const std::vector<TableFile>& files) {
  std::vector<SaveFile> set;
  set.reserve(files.size());
  for (const TableFile& f : files) {
    const std::string path = GameFile(f.name);
    if (path.empty()) FailOutsideFolder(f.name);
    // One file named twice (the program's and the game's definitions are
    // one file when the game is named after the program) is written once.
    bool again = false;
    for (const SaveFile& earlier : set) again = again || earlier.path == path;
    if (!again) set.push_back({path, TableBytes(*f.table)});
  }
  SaveFiles(std::move(set));
}

void Engine::SaveFiles(std::vector<SaveFile> files) {
  // A file that holds these bytes already is left alone: no write, no sync;
  // so is a file to remove that is not there.
  std::vector<SaveFile> changed;
  for (SaveFile& f : files)
    if (f.remove ? FileExists(f.path) : !files_.Holds(f.path, f.bytes))
      changed.push_back(std::move(f));
  AddFilesOfSave(changed);
  try {
    SaveSet(s.gameFolder, changed);
  } catch (...) {
    // What the failed files hold now is not known.
    for (const SaveFile& f : changed) files_.Forget(f.path);
    FilesOfSaveDone(false);
    throw;
  }
  for (SaveFile& f : changed) {
    if (f.remove)
      files_.Forget(f.path);
    else
      files_.Wrote(f.path, std::move(f.bytes));
  }
  FilesOfSaveDone(true);
}

void Engine::SaveGameFile(const std::string& name, std::string bytes) {
  const std::string path = GameFile(name);
  if (path.empty()) FailOutsideFolder(name);
  if (files_.Holds(path, bytes)) return;
  try {
    SaveBytes(path, bytes);
  } catch (...) {
    files_.Forget(path);
    throw;
  }
  files_.Wrote(path, std::move(bytes));
}

bool Engine::GameFileKept(const std::string& name) {
  const std::string path = GameFile(name);
  return !path.empty() && files_.Kept(path);
}

bool Engine::GameFileHolds(const std::string& name, std::string_view bytes) {
  const std::string path = GameFile(name);
  return !path.empty() && files_.Holds(path, bytes);
}

void Engine::SaveRun() {
  SaveTables({{s.gameName + ".rgs", &s.regs}, {s.gameName + ".obx", &s.objx}});
}

void Engine::SaveRegisters() { SaveTables({{s.gameName + ".rgs", &s.regs}}); }

void Engine::SaveObjectTable() { SaveTables({{s.gameName + ".obx", &s.objx}}); }

}  // namespace kv
