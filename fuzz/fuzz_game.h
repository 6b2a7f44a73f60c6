#pragma once
// What the game harnesses share: the toolkit on its offscreen platform, a
// game folder of their own with a few pictures and objects, and a fresh
// game in it for every input.
#include <string>

#include "world/game.h"

namespace kv::fuzz {

// The folder (ending in '/'), made once; its pictures and object files are
// put back before every input, since a script may delete files.
const std::string& GameFolder();
void RestoreFolder();
// A game in the folder with the built-in definitions, its surfaces sized as
// the game load sizes them and two objects, ready to run scripts.
void SetUpGame(Game& g);
// Writes bytes to a file of the folder.
void WriteFile(const std::string& name, const std::string& bytes);

}  // namespace kv::fuzz
