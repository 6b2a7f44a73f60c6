#pragma once
// "kvtool lint GAME_FOLDER [--name NAME]": reads a game folder as the program
// would and reports what would make the game fail or misbehave, one finding
// per line as "FILE:LINE: error|warning: TEXT".
#include <string>
#include <vector>

#include "engine/dispatch.h"

namespace kv {

struct LintFinding {
  std::string file;  // relative to the game folder
  int line = 1;      // counted from 1; a finding about a whole file names line 1
  bool error = true;
  std::string text;  // engine text (Windows-1252)
};

// Every finding of a game folder (`folder` ends with '/' or not), in file
// order and, within a file, in line order. `programName` names the start-up
// definitions file, NAME.ini. Script lines are checked by the rows of the
// game's command words, or of `words`.
std::vector<LintFinding> LintGame(const std::string& folder, const std::string& programName);
std::vector<LintFinding> LintGame(const std::string& folder, const std::string& programName,
                                  const Dispatch& words);

// The finding as printed, in UTF-8.
std::string FormatFinding(const LintFinding& f);

// The known command word nearest to an unknown one, for the hint.
std::string NearestCommandWord(const std::string& word, const Dispatch& words);

// The "lint" command: prints the findings; 1 when there is an error.
int LintCommand(int argc, char** argv);

}  // namespace kv
