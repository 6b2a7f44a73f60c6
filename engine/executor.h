#pragma once
// The statement executor: carries out one script line at a time.
#include <string>

#include "engine/dispatch.h"

namespace kv {

class Engine;

// Returns the text before the first '&' and fills Prm/Prx/Pry from the rest.
std::string SplitLinkParameters(const std::string& name, std::string& prm, std::string& prx,
                                std::string& pry);

constexpr char kSection = '\xA7';  // "§" in Windows-1252: a line break in script text

class StatementExecutor {
 public:
  explicit StatementExecutor(Engine& engine) : engine_(engine) {}
  void ExecuteLine(const std::string& text);
  // Dispatches a command with its arguments (used by re-dispatch).
  void DispatchCommand(Call& call);

 private:
  // The line after trimming: labels, comments, quoted text and a command.
  void Execute(std::string& line, int& at, std::string& written);
  // Takes the next argument off the rest of a command line: the whole rest
  // for a word that takes its line whole.
  std::string NextArgument(bool wholeLine, std::string& rest);
  Engine& engine_;
  int depth_ = 0;  // lines being executed inside one another (jumps)
};

}  // namespace kv
