#include "engine/script_lines.h"

namespace kv {

ScriptLines::ScriptLines() {
  static const std::shared_ptr<const Text> kEmpty = std::make_shared<const Text>();
  text_ = kEmpty;
}

ScriptLines::ScriptLines(Lines lines) {
  auto text = std::make_shared<Text>();
  text->lines = std::move(lines);
  // A label line is ":" and its name once trimmed; the first one of a name
  // is the one a jump finds.
  for (size_t i = 0; i < text->lines.size(); ++i) {
    const std::string& line = text->lines[i];
    if (line.find(':') == std::string::npos) continue;
    std::string t = Trim(line);
    if (t.empty() || t[0] != ':') continue;
    text->labels.emplace(t.substr(1), static_cast<int>(i));
  }
  text_ = std::move(text);
}

int ScriptLines::FindLabel(const std::string& label) const {
  auto it = text_->labels.find(label);
  return it == text_->labels.end() ? -1 : it->second;
}

}  // namespace kv
