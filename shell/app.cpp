#include "shell/app.h"

#include "shell/map_pointer.h"
#include "shell/window_shell.h"
#include "world/game.h"
#include "world/gamesession.h"

namespace kv {

GameApp::GameApp(Game& g, const AppServices& replace) : game(g), window(g) {
  WireWindowShell(window, game);
  WireMapPointer(window, game);
  Services sv;
  sv.view = &window;
  sv.desktop = replace.desktop ? replace.desktop : &desktop_;
  sv.timers = replace.timers ? replace.timers : &timers_;
  sv.audio = replace.audio;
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
