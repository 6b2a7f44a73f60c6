#pragma once
// The life cycle of the game: start-up, the start of play from the opening
// screen, reading the game files, and the save at exit.
#include <string>

namespace kv {

class Game;

// Start-up of the main window; `programFile` is the running program's path.
void FormCreate(Game& g, const std::string& programFile);
// The double-click on the opening picture: starts play once per program run.
void TelAberDblClick(Game& g);
void LoadGame(Game& g, const std::string& name);
// The save at exit. Runs once; later calls do nothing.
void FormDestroy(Game& g);

}  // namespace kv
