#pragma once
// The game's files on its content server: a file fetched before it is read
// in online mode, the server's list of files, every listed file fetched at
// once, and the options page "Down" that switches these.
#include <optional>
#include <string>
#include <vector>

#include "engine/dispatch.h"
#include "engine/strings.h"

namespace kv {

class Game;
struct Control;

// What the game keeps from the server between requests.
struct OnlineState {
  Lines fileList;   // the server's file list without its "Ok!" line
  Lines listaTemp;  // the version file, from the check to the download
};

// The content server's base address from the settings, ending with '/'.
std::string ServerBase(const Game& g);

// Fetches a game file from the server into the program folder, unless
// "Download atualizado" keeps a local copy that is strictly newer than the
// server's (its time from `serverTime`, else from the file list). True when
// a new copy was saved; a failed transfer leaves the file as it was. A
// server time that is no date and time fails with an EngineError.
bool FetchFile(Game& g, const std::string& name,
               const std::optional<std::string>& serverTime = std::nullopt);
// Downloads prefix + name into the program folder (the transfer step of
// every fetch), letting pending window events run first.
bool DownloadGameFile(Game& g, const std::string& prefix, const std::string& name);

// Start-up: the toggles as the definitions say, the server's file list, and
// every listed file when "Download completo" is on.
void StartOnline(Game& g);
// Reads the file list again and fetches every listed file; mode "*" shows
// the progress on the options page. A failed list request fails with an
// EngineError.
void DownloadAll(Game& g, const std::string& mode);

// The options page: the looks of its buttons and toggles, the toggles, the
// buttons' press and release, and the name of the file being fetched.
void DrawOptionPictures(Game& g);
void TicLineClick(Game& g);
void TicTudoClick(Game& g);
void TicDownClick(Game& g);
void TicMultClick(Game& g);
void btDWNtudoClick(Game& g);
// The version check: the server's version file against the program's own
// version (`Versao`).
void btAtualClick(Game& g);
// Where the program is updated, on the options page, when it is not by
// the update package (an installed program, a game played elsewhere).
void ShowProgramUpdates(Game& g);
// The download of the new version's files, the check of the update
// package's signature and the hand-over to the updater, which ends the
// program. Only where the updater installs the program.
void btDEGClick(Game& g);
// Pressing a button shows its pressed look and clicks; releasing it shows
// the released look and clicks again.
void OptionButtonPress(Game& g, Control& button);
void OptionButtonRelease(Game& g, Control& button);
// The clickable controls of the options page and what a click on each does;
// `button` ones also have a pressed look and click sounds.
struct OptionControl {
  const char* name;
  void (*click)(Game&);
  bool button;
};
const std::vector<OptionControl>& OptionControls();
// A click on one of them, as a player's action (and a line of the session
// record).
void ClickOption(Game& g, const OptionControl& option);
// Lbx: the name of the file being fetched, its right edge kept in place.
void ShowFileName(Game& g, const std::string& name);

// "download": shows the options page.
void RegisterOnlineCommands(Dispatch& d);

}  // namespace kv
