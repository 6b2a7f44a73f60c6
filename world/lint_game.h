#pragma once
// The checks of one game folder, shared by the lint's files: the folder's
// text files, definitions and objects (lint.cpp), and its scripts and
// command tables (lint_scripts.cpp).
#include <array>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/dispatch.h"
#include "engine/strings.h"
#include "world/lint.h"

namespace kv {

// The nine arguments of a command line.
using GameLintArgs = std::array<std::string, 9>;

// A text that the colour conversion of the drawing commands reads.
bool IsColourText(const std::string& text);

class GameLint {
 public:
  GameLint(const std::string& folder, const std::string& programName, const Dispatch& words,
           const LintTexts& unsaved);
  std::vector<LintFinding> Run();

 private:
  // --- Findings and files (lint.cpp) ---
  void Error(const std::string& file, int line, const std::string& text);
  void Warning(const std::string& file, int line, const std::string& text);
  bool Exists(const std::string& name) const;
  // "TEXT" followed by a hint when a file of another case exists.
  std::string Missing(const std::string& what, const std::string& name) const;
  // The lines of a text file of the folder as the program reads them; null
  // when there is no such file.
  const Lines* Text(const std::string& name) const;
  void ReadTextFiles();
  void CheckBytes(const std::string& name, const std::string& bytes);
  void CheckDefinitions();
  void CheckDefinitionLines(const std::string& file, bool startup);
  void CheckObjects();

  // --- Scripts and command tables (lint_scripts.cpp) ---
  struct Place {
    const std::string& file;
    int line;  // counted from 1
  };
  void FindCommandTables();
  void CheckScript(const std::string& file);
  // A command line (or the command a condition runs): word and arguments,
  // each argument checked as the word's row says.
  void CheckCommand(const std::string& word, const GameLintArgs& args, const Place& at);
  void CheckArgument(const Arg& arg, int n, const std::string& word, const GameLintArgs& args,
                     const Place& at);
  void CheckSubroutine(const std::string& target, const Place& at);
  void CheckScriptName(const std::string& name, const std::string& named, const Place& at);
  void CheckTarget(const std::string& target, const Place& at);
  void CheckFile(const std::string& name, const char* what, const Place& at);
  void CheckLinkWords(const std::string& text, const Place& at);
  void CheckScpAddresses(const std::string& line, const Place& at);
  void CheckCommandTable(const std::string& table);

  const Dispatch& words_;     // the command words and their rows
  const LintTexts& unsaved_;  // texts read in place of the folder's files
  std::string folder_, program_, gameName_, gameIni_;
  std::map<std::string, Lines> texts_;  // every text file, by name
  std::set<std::string> files_;         // every regular file of the folder
  std::vector<LintFinding> findings_;
  int registers_ = 0;       // lines of the register table
  std::string panelShown_;  // definitions line 14
  // Command tables: by name, where the first reference to each was made.
  std::map<std::string, std::pair<std::string, int>> tables_;
  std::set<std::string> labels_;  // of the script being checked
};

}  // namespace kv
