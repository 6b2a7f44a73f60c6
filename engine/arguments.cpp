/*
 * Answers three questions for command arguments: whether a written text fits an argument, how an
 * argument reads in usage text, and which of a word's forms a line of arguments selects. Select
 * tries the forms in order, and each Arg::Selects tests the bar-separated words before the
 * argument's kind.
 */
#include "engine/arguments.h"

#include "engine/strings.h"

namespace kv {

// An empty `words` matches nothing, not even an empty text, and pieces are compared whole, so
// "obj" does not match "regs|objs".
bool Arg::IsWord(std::string_view text) const {
  std::string_view rest = words;
  while (!rest.empty()) {
    const size_t bar = rest.find('|');
    if (rest.substr(0, bar) == text) return true;
    if (bar == std::string_view::npos) break;
    rest.remove_prefix(bar + 1);
  }
  return false;
}

bool Arg::Selects(std::string_view text) const {
  if (need == Need::Lenient || IsWord(text)) return true;
  if (need == Need::Optional && text.empty()) return true;
  switch (kind) {
    case Kind::Keyword:
      return false;  // its words were tested above
    case Kind::Picture:
      return IsPictureName(text);
    case Kind::BmpPicture:
      return Contains(text, ".bmp");
    default:
      return true;
  }
}

// Number("delay").Optional("7") reads "delay", then "delay=7", and is returned as "[delay=7]".
std::string Arg::Usage() const {
  std::string shown = kind == Kind::Keyword ? words : name;
  if (kind != Kind::Keyword && *words) shown += std::string("|") + words;
  if (kind == Kind::Command) shown += ",...";
  if (need == Need::Required) return shown;
  if (*fallback) shown += std::string("=") + fallback;
  return "[" + shown + "]";
}

bool Shape::TakesLine() const {
  const std::vector<Arg>& first = forms_.front().args;
  return !first.empty() && first.front().kind == Arg::Kind::Line;
}

const Form* Shape::Select(const std::vector<std::string_view>& args) const {
  if (forms_.size() == 1) return &forms_[0];
  for (const Form& form : forms_) {
    bool all = true;
    for (size_t i = 0; i < form.args.size() && all; ++i)
      all = form.args[i].Selects(i < args.size() ? args[i] : std::string_view());
    if (all) return &form;
  }
  return nullptr;
}

}  // namespace kv
