#pragma once
// The program's own keys (the window's scale, fullscreen, screenshots,
// speech, undo, the command history ...): heard wherever the keyboard is in
// the window, before the control that has the focus, and never passed on to
// it. Each key is one row {name, action} in a table of its topic, registered
// in Game::Game as the command words are. The window and the headless player
// both reach them through PressProgramKey, by the key's name as a
// walkthrough writes it ("Ctrl+Z", "F11", "Alt+Enter").
#include <cstddef>
#include <string>
#include <vector>

namespace kv {

class Game;

using KeyAction = void (*)(Game& g);

struct ProgramKey {
  const char* name;  // as KeyName gives it
  KeyAction action;
};

class ProgramKeys {
 public:
  template <size_t N>
  void Register(const ProgramKey (&table)[N]) {
    for (const ProgramKey& k : table) Add(k);
  }
  // A name given twice is a fault of the tables: refused with
  // std::logic_error.
  void Add(const ProgramKey& key);
  // The action of a key name; null when no row has it.
  KeyAction Find(const std::string& name) const;
  std::vector<std::string> Names() const;

 private:
  std::vector<ProgramKey> keys_;
};

// The name of a key with its modifiers, as the rows write it: "Ctrl+",
// "Shift+", "Alt+" in this order, then the key: a letter in upper case, a
// digit, a symbol ("=", "+", "-"), or a named key ("F1" to "F35", "Enter",
// "Tab", "Space", "Escape", "Backspace", "Delete", "Insert", "Home", "End",
// "PageUp", "PageDown", "Up", "Down", "Left", "Right"). Shift is left out
// for a symbol, where it only chose which symbol the key gives: "Ctrl++" is
// Ctrl with whatever keys give "+". The key pad's Enter is "Enter", Qt's
// Backtab is "Shift+Tab". `qtKey` and `modifiers` are the toolkit's key
// code and modifier bits; a lone modifier key gives "".
std::string KeyName(int qtKey, unsigned modifiers);

// Runs the action of a program key as a player's action (after the run in
// progress, if any); false when no row has that name, and the key is then
// the focused control's.
bool PressProgramKey(Game& g, const std::string& name);

}  // namespace kv
