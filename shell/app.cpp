#include "shell/app.h"

#include "shell/map_pointer.h"
#include "media/sdl_audio.h"
#include "shell/window_shell.h"
#include "shell/window_sound.h"
#include "world/game.h"
#include "world/gamesession.h"

namespace kv {

GameApp::GameApp(Game& g, const AppServices& replace) : game(g), window(g) {
  WireWindowShell(window, game);
  WireMapPointer(window, game);
  WireWindowSound(window, game);
  Services sv;
  sv.view = &window;
  sv.desktop = replace.desktop ? replace.desktop : &desktop_;
  sv.timers = replace.timers ? replace.timers : &timers_;
  if (!replace.audio) {
    audio_ = std::make_unique<SdlAudio>();
    audio_->SetDebugLog([&g](const std::string& line) { g.DebugLog(line); });
  }
  sv.audio = replace.audio ? replace.audio : audio_.get();
  sv.http = replace.http;
  game.Use(sv);
}

GameApp::~GameApp() {
  // The game may outlive its window (the exit save runs after the loop).
  game.Use({});
}

void GameApp::Start(const std::string& programFile) {
  game.Act([this, programFile] { FormCreate(game, programFile); });
}

}  // namespace kv
