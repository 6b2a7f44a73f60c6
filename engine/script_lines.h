#pragma once
// The lines of a script and where each of its labels is. A script's lines
// are indexed once, when they are made; a jump is then one lookup instead
// of a pass over every line. The lines are shared, never changed in place:
// a script kept in memory is loaded by sharing it, and anything that sets
// other lines makes them (and their index) anew.
#include <initializer_list>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/strings.h"

namespace kv {

class ScriptLines {
 public:
  ScriptLines();
  ScriptLines(Lines lines);  // NOLINT: lines convert, as a table of lines did
  ScriptLines(std::initializer_list<std::string> lines) : ScriptLines(Lines(lines)) {}

  size_t size() const { return text_->lines.size(); }
  bool empty() const { return text_->lines.empty(); }
  const std::string& operator[](size_t i) const { return text_->lines[i]; }
  Lines::const_iterator begin() const { return text_->lines.begin(); }
  Lines::const_iterator end() const { return text_->lines.end(); }
  const Lines& lines() const { return text_->lines; }
  void clear() { *this = ScriptLines(); }

  // Index of the first line whose trimmed text is ":" followed by the label
  // (exactly, with case), or -1.
  int FindLabel(const std::string& label) const;

 private:
  struct Text {
    Lines lines;
    std::unordered_map<std::string, int> labels;  // the first line of each
  };
  std::shared_ptr<const Text> text_;
};

}  // namespace kv
