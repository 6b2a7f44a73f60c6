#pragma once
// "kvtool lint GAME_FOLDER [--name NAME]": reads a game folder as the program
// would and reports what would make the game fail or misbehave, one finding
// per line as "FILE:LINE: error|warning: TEXT".
#include "world/lint.h"

namespace kv {

// The "lint" command: prints the findings; 1 when there is an error.
int LintCommand(int argc, char** argv);

}  // namespace kv
