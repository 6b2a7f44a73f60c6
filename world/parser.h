#pragma once
// The command line: upper case with the Portuguese accented letters, Enter,
// the function and arrow keys, and the focus rule of the full-text page.
#include <string>

namespace kv {

class Game;

enum class Key { F1, F2, F3, F4, Up, Down, Left, Right, Enter, Other };

std::string UpperCaseAccented(const std::string& text);
// Enter in the command line.
void SubmitCommand(Game& g);
// Any key pressed down in the command line (the click sound).
void InputKeyDown(Game& g);
// A key released in the command line.
void InputKeyUp(Game& g, Key key);
// A key, click or text change on the full-text page (or a key in the
// command line): the keyboard focus goes to the command line when it shows.
void FullTextPageEvent(Game& g);

}  // namespace kv
