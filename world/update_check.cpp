// The version check and the update: the server's version file, the files
// of the new version, the signature of the update package and the
// hand-over to the updater.
#include <QRgb>

#include "engine/linefile.h"
#include "online/download.h"
#include "online/file_list.h"
#include "online/signature.h"
#include "world/game.h"
#include "world/online.h"

namespace kv {

namespace {
constexpr QRgb kLedRed = 0xFFFF0000;
constexpr QRgb kLedGreen = 0xFF00FF00;
constexpr QRgb kLedIdle = 0xFF800000;

// The version file and the new version's files lie under this folder of
// the server. (One slash after the base address: a static host keys its
// files by the exact path, and "//kvr2023/" is another path there.)
std::string UpdatePrefix(const Game& g) { return ServerBase(g) + "kvr2023/"; }

void PutProgressAway(Game& g) {
  Display& d = g.d;
  d.G1.visible = false;
  d.Led.visible = false;
  d.Led.colour = kLedIdle;
}

// The updater's arguments: the token, the program name and the package.
// A name with a blank is quoted, so that it stays one argument.
std::string UpdaterArguments(const Game& g) {
  std::string name = g.s.programName;
  if (name.find(' ') != std::string::npos) name = "\"" + name + "\"";
  return g.shell.settings.updaterToken + " " + name + " " + kUpdatePackage;
}

// Where the player gets another version of the program, when the updater
// does not install it here: after "VERSION - ", and on its own.
const char* OtherWayToUpdate(const Game& g) {
  switch (g.shell.place.updates) {
    case ProgramUpdates::System:
      return "pelo gerenciador de pacotes";
    case ProgramUpdates::Elsewhere:
      return "na pasta do programa";
    case ProgramUpdates::Updater:
      break;
  }
  return nullptr;
}
}  // namespace

void ShowProgramUpdates(Game& g) {
  if (const char* way = OtherWayToUpdate(g)) g.d.lbAviso.text = std::string("Atualizado ") + way;
}

void btAtualClick(Game& g) {
  Display& d = g.d;
  d.G1.maximum = 1;
  d.G1.progress = 0;
  d.G1.visible = true;
  d.Led.colour = kLedRed;
  d.Led.visible = true;
  d.lbAviso.text = "Baixando...";
  g.DeliverPendingEvents();

  Lines version;
  // An empty version file names no version: it fails as a failed download.
  if (!DownloadGameFile(g, UpdatePrefix(g), kVersionFile) ||
      !ReadLines(g.s.ProgramPath(kVersionFile), version) || version.empty()) {
    d.lbAviso.text = "Erro ao baixar arquivo ou internet fora do ar!";
    PutProgressAway(g);
    return;
  }
  d.Led.colour = kLedIdle;
  d.G1.progress = 1;
  g.online.listaTemp = version;
  d.lbAviso.text = version[0];
  // Any other text is another version, older ones included.
  const bool other = d.Versao.text != version[0];
  // Only a program the updater looks after is offered the new version's
  // download; any other is told where it is updated.
  const char* way = OtherWayToUpdate(g);
  d.btDEG.visible = d.lbDEG.visible = other && !way;
  if (other && way) {
    d.lbAviso.text += std::string(" - atualize ") + way;
  } else if (other) {
    d.lbDEG.text = "Download vers\xE3o " + version[0];
    d.lbAviso.text += " - tem novidades no jogo!!!";
  } else {
    d.lbAviso.text += " n\xE3o precisa ser atualizado!";
  }
  d.G1.visible = d.Led.visible = false;
  g.DeliverPendingEvents();
}

void btDEGClick(Game& g) {
  Display& d = g.d;
  // The list as read at the check; a check during the download does not
  // change what this one fetches and saves.
  const Lines version = g.online.listaTemp;
  if (version.empty() || OtherWayToUpdate(g)) return;
  const std::string prefix = UpdatePrefix(g);
  d.G1.maximum = static_cast<int>(version.size()) - 1;
  d.G1.progress = 0;
  d.G1.visible = true;
  d.Led.colour = kLedRed;
  d.Led.visible = true;
  d.lbAviso.text = "Baixando pacote de novidades...";
  g.DeliverPendingEvents();
  d.Led.colour = kLedGreen;

  for (size_t i = 1; i < version.size(); ++i) {
    const std::string& name = version[i];
    d.lbAviso.text = "Downloading " + name;
    ++d.G1.progress;
    g.DeliverPendingEvents();
    if (!DownloadGameFile(g, prefix, name)) {
      d.lbAviso.text = "Erro ao baixar arquivos ou internet fora do ar!";
      PutProgressAway(g);
      return;
    }
    // New definitions are the ones the exit save writes back.
    if (name == g.s.programName + ".ini") g.s.defs = LoadLines(g.s.ProgramPath(name));
  }
  d.lbAviso.text = "Arquivos baixados!!!";
  SaveLines(g.s.ProgramPath(kVersionFile), version);
  PutProgressAway(g);
  d.lbAviso.text = "Download completo!";
  g.DeliverPendingEvents();

  const std::string package = g.s.ProgramPath(kUpdatePackage);
  if (!FileExists(package)) return;
  // Only a package signed by the game's publisher is handed over; a bad one
  // is removed, so that no later download hands it over again.
  const PackageCheck check =
      CheckPackage(package, g.s.ProgramPath(kUpdateSignature), g.shell.settings.updateKey);
  if (check != PackageCheck::Valid) {
    RemoveFile(package);
    RemoveFile(g.s.ProgramPath(kUpdateSignature));
    d.lbAviso.text = PackageCheckText(check);
    return;
  }
  g.desktop()->OpenDocument(g.s.ProgramPath(kUpdaterName), UpdaterArguments(g));
  g.view()->Quit();
}

}  // namespace kv
