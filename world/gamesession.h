#pragma once
// The life cycle of the game: start-up, the start of play from the opening
// screen, reading the game files, and the save at exit.
#include <string>

namespace kv {

class Game;

struct Places;

// When start-up asks the server for its file list (StartOnline): at its
// end, or later, by whoever shows the window, once the opening screen is up
// (the network library is not loaded before it).
enum class ServerList { AtStart, Later };
// Start-up of the main window, for a game played where `places` say.
void FormCreate(Game& g, const Places& places, ServerList list = ServerList::AtStart);
// The same for the portable layout: the game in the folder of `programFile`.
void FormCreate(Game& g, const std::string& programFile);
// The double-click on the opening picture: starts play once per program run.
void TelAberDblClick(Game& g);
void LoadGame(Game& g, const std::string& name);
// The save at exit. Runs once; later calls do nothing.
void FormDestroy(Game& g);

}  // namespace kv
