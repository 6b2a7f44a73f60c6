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
  // counted from 1; empty when it came from no line.
  std::string where;
};

// The texts of the common failures, kept in one place.
[[noreturn]] void FailNotInteger(const std::string& text);
[[noreturn]] void FailIndex(long long index);
[[noreturn]] void FailOpen(const std::string& path);
[[noreturn]] void FailColour(const std::string& text);

}  // namespace kv
