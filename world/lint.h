#pragma once
// The lint of a game folder: reads it as the program would and reports what
// would make the game fail or misbehave. `kvtool lint` prints the findings,
// `kvtool lsp` shows them in an editor and a watched game (--watch) in its
// error box.
#include <map>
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

// Texts that stand in for the folder's files, by file name: an editor's
// unsaved text (Windows-1252 bytes as a file would hold them). A name the
// folder lacks counts as a file of it.
using LintTexts = std::map<std::string, std::string>;
std::vector<LintFinding> LintGame(const std::string& folder, const std::string& programName,
                                  const Dispatch& words, const LintTexts& unsaved);

// The finding as printed, in UTF-8.
std::string FormatFinding(const LintFinding& f);

// The known command word nearest to an unknown one, for the hint.
std::string NearestCommandWord(const std::string& word, const Dispatch& words);

}  // namespace kv
