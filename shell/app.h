#pragma once
// The game put together with its window and the services of the desktop:
// the program, the headless player and the window tests all assemble a game
// here, so each runs the same window with the same wiring.
#include <memory>
#include <string>

#include "online/program_lock.h"
#include "shell/desktop.h"
#include "shell/main_window.h"

namespace kv {

class Game;
struct Places;
class FolderWatch;
class ModuleAudio;
class ModuleHttp;
class ProgramVoice;

// Services to use instead of the program's own; null keeps the program's.
struct AppServices {
  Desktop* desktop = nullptr;
  Timers* timers = nullptr;
  Audio* audio = nullptr;
  Http* http = nullptr;
  Speech* speech = nullptr;
};

// Takes the hold on the program's folder, so that no second program plays
// (and saves) in the same folder; keep `lock` until the exit save is done.
// False, with `message` set, when another program holds it.
bool HoldProgramFolder(ProgramLock& lock, const std::string& programFile, std::string& message);
// The program's start in any layout: holds the folder the game is played
// in, and when that is a per-user copy, makes it or brings it up to date
// from the game it copies (under the hold, so that no running program sees
// its files change). False, with `message` set, when it cannot.
bool TakeGameFolder(ProgramLock& lock, const Places& places, std::string& message);

class GameApp {
 public:
  explicit GameApp(Game& game, const AppServices& replace = {});
  ~GameApp();
  GameApp(const GameApp&) = delete;
  GameApp& operator=(const GameApp&) = delete;

  // The start-up of the main window, as the program's first action.
  void Start(const Places& places);
  // The same for the game in the folder of `programFile`.
  void Start(const std::string& programFile);
  // Watches the started game's scripts while an author edits them (--watch).
  void Watch();
  FolderWatch* watch() const { return watch_.get(); }
  // The rest of the start-up, once the opening screen is shown: the sound
  // library with its device made ready in the background, and for a start
  // by places, the server's file list.
  void AfterFirstFrame();

  Game& game;
  MainWindow window;

 private:
  SystemDesktop desktop_;
  WindowTimers timers_;
  std::unique_ptr<ModuleAudio> audio_;   // only when not replaced
  std::unique_ptr<ModuleHttp> http_;     // only when not replaced
  std::unique_ptr<ProgramVoice> voice_;  // only when not replaced
  std::unique_ptr<FolderWatch> watch_;
  bool serverListLater_ = false;
};

}  // namespace kv
