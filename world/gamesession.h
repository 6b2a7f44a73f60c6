#pragma once
// The life cycle of the game: start-up, the start of play from the opening
// screen, reading the game files, and the save at exit.
#include <string>
#include <vector>

#include "engine/engine.h"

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
// Reads the game's four files (in online mode fetched first, unless
// `fetch` says no) and applies the definitions to the window.
void LoadGame(Game& g, const std::string& name, Engine::Fetch fetch = Engine::Fetch::IfOnline);
// Play goes on from the game's files as it would after the program was
// closed and started again, without the opening screen: what the runs left
// in memory goes, the files are read (never fetched) and the opening script
// runs (the undo and redo of a player's action).
void ResumeGame(Game& g);
// The tables the exit save writes, by file name: the start-up definitions,
// and once the game was read its own non-empty tables.
std::vector<Engine::TableFile> ExitSaveTables(Game& g);
// The save at exit. Runs once; later calls do nothing.
void FormDestroy(Game& g);

}  // namespace kv
