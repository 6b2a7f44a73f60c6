#include "updater/update.h"

#include <sys/stat.h>

#include <chrono>
#include <thread>

#include "engine/linefile.h"
#include "engine/settings.h"
#include "online/download.h"
#include "online/program_lock.h"
#include "online/signature.h"
#include "shell/open_document.h"
#include "updater/install.h"

namespace kv {

namespace {
// Lets a failure message be read before the window goes.
void Linger(UpdaterUi& ui, int ms) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (std::chrono::steady_clock::now() < end && ui.KeepGoing())
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
}

bool IsExecutableFile(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & S_IXUSR);
}

void StartProgram(const std::string& path) {
  // Directly, without a shell and without arguments.
  if (IsExecutableFile(path)) OpenWithSystem(path, "");
}
}  // namespace

UpdateResult RunUpdate(const std::string& folder, const std::vector<std::string>& args,
                       UpdaterUi& ui) {
  const std::string token = ReadSettings(folder + kSettingsFile).updaterToken;
  if (args.size() < 3 || args[0] != token) return UpdateResult::Refused;
  const std::string& program = args[1];
  const std::string& package = args[2];
  // Both names become paths in this folder: bare names only, and the
  // package is none of the program's own files.
  if (!IsPlainFileName(program) || !IsDownloadName(package, program)) return UpdateResult::Refused;

  ui.ShowStatus("Atualiza\xE7\xE3o do " + program + "...");
  if (!ui.KeepGoing()) return UpdateResult::Cancelled;

  // The game program ends right after starting us; its exit save must be
  // finished before its program file changes and it starts again.
  ProgramLock lock;
  bool cancelled = false;
  bool waited = false;
  const bool free = lock.Take(folder, kProgramEndWaitMs, [&] {
    if (!waited) ui.ShowStatus("Aguardando o fim do " + program + "...");
    waited = true;
    cancelled = !ui.KeepGoing();
    return !cancelled;
  });
  if (!free) {
    if (cancelled) return UpdateResult::Cancelled;
    ui.ShowStatus("O " + program +
                  " ainda est\xE1 aberto: a atualiza\xE7\xE3o n\xE3o foi instalada.");
    Linger(ui, 3000);
    return UpdateResult::Busy;
  }

  UpdateResult result = UpdateResult::Started;
  const std::string packagePath = folder + package;
  const std::string signaturePath = packagePath + ".sig";
  if (FileExists(packagePath)) {
    ui.ShowStatus("Atualiza\xE7\xE3o do " + program + "...");
    std::string bytes;
    const PackageCheck check = CheckPackage(packagePath, signaturePath,
                                            ReadSettings(folder + kSettingsFile).updateKey, &bytes);
    if (check != PackageCheck::Valid) {
      // Never run, and not offered again by the next download.
      RemoveFile(packagePath);
      RemoveFile(signaturePath);
      ui.ShowStatus(PackageCheckText(check));
      result = UpdateResult::BadPackage;
    } else if (!InstallProgram(folder, program, bytes)) {
      ui.ShowStatus("N\xE3o foi poss\xEDvel instalar a atualiza\xE7\xE3o: o " + program +
                    " anterior foi mantido.");
      result = UpdateResult::InstallFailed;
    } else {
      // Installed: a package left here would be installed again by the
      // next download that brings none.
      RemoveFile(packagePath);
      RemoveFile(signaturePath);
      ui.ShowStatus("Atualiza\xE7\xE3o instalada!");
      result = UpdateResult::Installed;
    }
    if (result != UpdateResult::Installed) Linger(ui, 2000);
  }
  lock.Release();
  StartProgram(folder + program);
  return result;
}

}  // namespace kv
