#pragma once
// A failure that no command handler catches: it abandons the current event
// (the rest of the run and its finishing steps) and its text reaches the
// player through the error reporter.
#include <stdexcept>
#include <string>
#include <utility>

namespace kv {

class EngineError : public std::runtime_error {
 public:
  explicit EngineError(const std::string& text, std::string at = {})
      : std::runtime_error(text), where(std::move(at)) {}
  // The script line the failure came from, "SCRIPT:LINE: TEXT" with the line
  // counted from 1, followed by " (ARGUMENT)" when an argument could not be
  // converted; empty when it came from no line.
  std::string where;
  // The argument that could not be converted, "argument 1 of reg="; empty
  // when the failure came from no argument.
  std::string argument;
};

// Names the argument (1-based) of a command word that a failure came from,
// unless a conversion inside it named one already.
void NameArgument(EngineError& e, int index, const std::string& word);
// The place of a failure of a script line: "SCRIPT:LINE: TEXT", LINE counted
// from 1, with the argument that could not be converted after it.
std::string ErrorPlace(const std::string& script, int line, const std::string& text,
                       const std::string& argument);

// The texts of the common failures, kept in one place.
[[noreturn]] void FailNotInteger(const std::string& text);
[[noreturn]] void FailNotNumber(const std::string& text);
[[noreturn]] void FailIndex(long long index);
[[noreturn]] void FailOpen(const std::string& path);
[[noreturn]] void FailColour(const std::string& text);

}  // namespace kv
