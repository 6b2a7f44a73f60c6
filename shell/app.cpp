#include "shell/app.h"

#include "media/sdl_audio.h"
#include "online/curl_http.h"
#include "shell/map_pointer.h"
#include "shell/options_widgets.h"
#include "shell/window_shell.h"
#include "shell/window_sound.h"
#include "world/game.h"
#include "world/gamesession.h"

namespace kv {

GameApp::GameApp(Game& g, const AppServices& replace) : game(g), window(g) {
  WireWindowShell(window, game);
  WireMapPointer(window, game);
  WireWindowSound(window, game);
  WireOptionsPage(window, game);
  desktop_.showNotice = [this](const std::string& text) { window.ShowNotice(text); };
  Services sv;
  sv.view = &window;
  sv.desktop = replace.desktop ? replace.desktop : &desktop_;
  sv.timers = replace.timers ? replace.timers : &timers_;
  if (!replace.audio) {
    audio_ = std::make_unique<SdlAudio>();
    audio_->SetDebugLog([&g](const std::string& line) { g.DebugLog(line); });
  }
  sv.audio = replace.audio ? replace.audio : audio_.get();
  if (!replace.http) http_ = std::make_unique<CurlHttp>();
  sv.http = replace.http ? replace.http : http_.get();
  game.Use(sv);
}

GameApp::~GameApp() {
  // The game may outlive its window (the exit save runs after the loop).
  game.Use({});
}

bool HoldProgramFolder(ProgramLock& lock, const std::string& programFile, std::string& message) {
  const size_t slash = programFile.find_last_of('/');
  const std::string folder = slash == std::string::npos ? "./" : programFile.substr(0, slash + 1);
  if (lock.Take(folder)) return true;
  const std::string name = slash == std::string::npos ? programFile : programFile.substr(slash + 1);
  if (lock.heldElsewhere())
    message = "O " + name + " j\xE1 est\xE1 aberto nesta pasta (" + folder +
              "): use aquele ou feche-o antes de abrir outro.";
  else
    message = "O " + name + " n\xE3o pode escrever na sua pasta (" + folder + ").";
  return false;
}

void GameApp::Start(const std::string& programFile) {
  game.Act([this, programFile] { FormCreate(game, programFile); });
}

}  // namespace kv
