/*
 * GameApp wires the window's shell, map pointer, sound, options page and accessibility to the
 * game, then gives the game a Services set in which each replaced service wins and the program's
 * own audio, HTTP and voice are made only when not replaced. Start queues FormCreate as the game's
 * first action. AfterFirstFrame then prepares sound, the later pictures and the game page, and
 * after a start by places also queues the online start. HoldProgramFolder takes the folder hold,
 * and TakeGameFolder takes it before any per-user copy is refreshed.
 */
#include "shell/app.h"

#include <filesystem>

#include "shell/accessibility.h"
#include "shell/map_pointer.h"
#include "shell/module_services.h"
#include "shell/options_widgets.h"
#include "shell/voice.h"
#include "shell/window_shell.h"
#include "shell/window_sound.h"
#include "world/folder_watch.h"
#include "world/game.h"
#include "world/gamesession.h"
#include "world/online.h"
#include "world/places.h"
#include "world/player_copy.h"
#include "world/window_frame.h"

namespace kv {

GameApp::GameApp(Game& g, const AppServices& replace) : game(g), window(g) {
  WireWindowShell(window, game);
  WireMapPointer(window, game);
  WireWindowSound(window, game);
  WireOptionsPage(window, game);
  MakeWindowAccessible(window, game);
  desktop_.showNotice = [this](const std::string& text) { window.ShowNotice(text); };
  Services sv;
  sv.view = &window;
  sv.desktop = replace.desktop ? replace.desktop : &desktop_;
  sv.timers = replace.timers ? replace.timers : &timers_;
  if (!replace.audio) {
    audio_ = std::make_unique<ModuleAudio>();
    audio_->SetDebugLog([&g](const std::string& line) { g.DebugLog(line); });
  }
  sv.audio = replace.audio ? replace.audio : audio_.get();
  if (!replace.http) http_ = std::make_unique<ModuleHttp>();
  sv.http = replace.http ? replace.http : http_.get();
  if (!replace.speech) {
    // Nothing of the voice is loaded until the first text to say.
    voice_ = std::make_unique<ProgramVoice>();
    voice_->SetDebugLog([&g](const std::string& line) { g.DebugLog(line); });
  }
  sv.speech = replace.speech ? replace.speech : voice_.get();
  game.Use(sv);
}

GameApp::~GameApp() {
  // The folder watch, built on the game, ends while the game still has its services.
  watch_.reset();
  // The game may outlive its window (the exit save runs after the loop).
  game.Use({});
}

void GameApp::Watch() {
  if (!game.s.gameFolder.empty()) watch_ = std::make_unique<FolderWatch>(game);
}

bool HoldProgramFolder(ProgramLock& lock, const std::string& programFile, std::string& message) {
  const size_t slash = programFile.find_last_of('/');
  // "games/kv.exe" gives folder "games/" and name "kv.exe"; a bare "kv.exe" gives folder "./" and
  // the same name.
  const std::string folder = slash == std::string::npos ? "./" : programFile.substr(0, slash + 1);
  if (lock.Take(folder)) return true;
  const std::string name = slash == std::string::npos ? programFile : programFile.substr(slash + 1);
  // Another program holding the folder is told apart from any other failure of the hold, which is
  // taken as the folder not being writable.
  if (lock.heldElsewhere())
    message = "O " + name + " j\xE1 est\xE1 aberto nesta pasta (" + folder +
              "): use aquele ou feche-o antes de abrir outro.";
  else
    message = "O " + name + " n\xE3o pode escrever na sua pasta (" + folder + ").";
  return false;
}

bool TakeGameFolder(ProgramLock& lock, const Places& places, std::string& message) {
  const bool copy = !places.sourceFolder.empty();
  std::error_code ec;
  // The copy's folder is made before its hold is taken, and an error here is not reported on its
  // own.
  if (copy) std::filesystem::create_directories(places.gameFolder, ec);
  if (!HoldProgramFolder(lock, places.StartupPath(), message)) return false;
  if (!copy) return true;
  try {
    RefreshPlayerCopy(places.sourceFolder, places.gameFolder, places.programName);
  } catch (const std::exception& e) {
    message = e.what();
    return false;
  }
  return true;
}

void GameApp::Start(const Places& places) {
  // Only a start by places asks AfterFirstFrame for the server list; Start(programFile) leaves the
  // flag false.
  serverListLater_ = true;
  game.Act([this, places] { FormCreate(game, places, ServerList::Later); });
}

void GameApp::PrepareSound() {
  if (audio_) audio_->Prepare();
}

void GameApp::AfterFirstFrame() {
  PrepareSound();
  // The game's page, which the opening screen leads to, made ready now so
  // that the start of play does not wait for it.
  game.Act([this] { LoadLaterPictures(game); });
  window.PrepareGamePage();
  // The flag is cleared, so StartOnline is queued once even if this runs again.
  if (!serverListLater_) return;
  serverListLater_ = false;
  game.Act([this] { StartOnline(game); });
}

void GameApp::Start(const std::string& programFile) {
  game.Act([this, programFile] { FormCreate(game, programFile); });
}

}  // namespace kv
