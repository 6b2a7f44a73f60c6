#pragma once
// The game program's command line: an optional game folder, or a request
// for its help or version, which are answered before any window exists
// (so also where there is no display).
#include <string>
#include <vector>

namespace kv {

struct CommandLine {
  enum class Action { Play, Help, Version, Wrong };
  Action action = Action::Play;
  std::string gameFolder;  // empty: the game of the program's own layout
  std::string wrong;       // for Wrong: what is wrong, in UTF-8
  bool watch = false;      // --watch: an author's edits are noticed while it plays
};

// `args` are the arguments after the program's name.
CommandLine ReadCommandLine(const std::vector<std::string>& args);

// The texts printed for --help and --version, in UTF-8, ending with a line
// break.
std::string HelpText(const std::string& programName);
std::string VersionText(const std::string& programName, const std::string& version);

}  // namespace kv
