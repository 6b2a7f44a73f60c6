#pragma once
// The screen mode: which page of the screen area shows the game. Scripts
// and the definitions name it by a text ("0" to "3"); it is read once where
// it enters (the definitions, "setmode=", the start of play) and given back
// as text only where a script reads it ("getvar=").
#include <string>
#include <string_view>

namespace kv {

enum class ScreenMode : unsigned char {
  FullText,  // "0": the full-text page, typed letter by letter
  Picture,   // "1": the picture screen with the message box under it
  WebPage,   // "2": the web page
  Canvas,    // "3": the scrolling canvas
  NoPage,    // any other text: a mode with no page and no set-up of its own
};

// The mode a text names: exactly "0" to "3"; any other text (blanks or a
// sign included) is a mode that has no page.
constexpr ScreenMode ScreenModeOf(std::string_view text) {
  if (text.size() != 1 || text[0] < '0' || text[0] > '3') return ScreenMode::NoPage;
  return static_cast<ScreenMode>(text[0] - '0');
}

// The screen mode as the session holds it. A mode that has no page keeps
// the text it was given, which is what "getvar=" reads back.
class ModeSetting {
 public:
  ModeSetting(ScreenMode mode = ScreenMode::Picture) : mode_(mode) {}
  static ModeSetting Read(std::string_view text) {
    ModeSetting m(ScreenModeOf(text));
    if (m.mode_ == ScreenMode::NoPage) m.other_ = text;
    return m;
  }
  operator ScreenMode() const { return mode_; }
  std::string Text() const {
    return mode_ == ScreenMode::NoPage ? other_
                                       : std::string(1, char('0' + static_cast<int>(mode_)));
  }

 private:
  ScreenMode mode_;
  std::string other_;  // the text of a mode that has no page
};

}  // namespace kv
