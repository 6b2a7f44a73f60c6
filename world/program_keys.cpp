/*
 * Keeps the program keys as a list of name and action rows, refusing a name given twice, and turns
 * a toolkit key code with its modifier bits into the name the rows use. PressProgramKey looks a
 * name up in the game's table and, when a row has it, runs that row's action through the game's
 * Act.
 */
#include "world/program_keys.h"

#include <QtCore/qnamespace.h>

#include <stdexcept>

#include "world/game.h"

namespace kv {

void ProgramKeys::Add(const ProgramKey& key) {
  // Find gives a non-null action only when a row already has this name, so a repeat throws before
  // it is added.
  if (Find(key.name)) throw std::logic_error(std::string("program key given twice: ") + key.name);
  keys_.push_back(key);
}

// A linear scan of the rows in the order they were added; the first row with the name wins.
KeyAction ProgramKeys::Find(const std::string& name) const {
  for (const ProgramKey& k : keys_)
    if (name == k.name) return k.action;
  return nullptr;
}

std::vector<std::string> ProgramKeys::Names() const {
  std::vector<std::string> names;
  for (const ProgramKey& k : keys_) names.push_back(k.name);
  return names;
}

namespace {

struct NamedKey {
  int key;
  const char* name;
};

const NamedKey kNamedKeys[] = {
    {Qt::Key_Return, "Enter"},        {Qt::Key_Enter, "Enter"},   {Qt::Key_Tab, "Tab"},
    {Qt::Key_Backtab, "Tab"},         {Qt::Key_Space, "Space"},   {Qt::Key_Escape, "Escape"},
    {Qt::Key_Backspace, "Backspace"}, {Qt::Key_Delete, "Delete"}, {Qt::Key_Insert, "Insert"},
    {Qt::Key_Home, "Home"},           {Qt::Key_End, "End"},       {Qt::Key_PageUp, "PageUp"},
    {Qt::Key_PageDown, "PageDown"},   {Qt::Key_Up, "Up"},         {Qt::Key_Down, "Down"},
    {Qt::Key_Left, "Left"},           {Qt::Key_Right, "Right"},
};

bool IsModifierKey(int key) {
  return key == Qt::Key_Control || key == Qt::Key_Shift || key == Qt::Key_Alt ||
         key == Qt::Key_Meta || key == Qt::Key_AltGr || key == Qt::Key_CapsLock ||
         key == Qt::Key_NumLock || key == Qt::Key_unknown || key == 0;
}

}  // namespace

std::string KeyName(int qtKey, unsigned modifiers) {
  if (IsModifierKey(qtKey)) return "";
  std::string key;
  bool symbol = false;
  // Key codes in this range are consecutive, so Key_F11 gives "F" followed by 11 - 1 + 1, which is
  // "F11".
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F35) {
    key = "F" + std::to_string(qtKey - Qt::Key_F1 + 1);
  } else if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) {
    key = std::string(1, static_cast<char>('A' + (qtKey - Qt::Key_A)));
  } else if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) {
    key = std::string(1, static_cast<char>('0' + (qtKey - Qt::Key_0)));
  } else if (qtKey > Qt::Key_Space && qtKey < 0x7F) {
    key = std::string(1, static_cast<char>(qtKey));
    symbol = true;
  } else {
    for (const NamedKey& k : kNamedKeys)
      if (qtKey == k.key) key = k.name;
    if (key.empty()) return "";
  }
  // Backtab counts as Shift even with no modifier bits, so it always gives "Shift+Tab".
  bool shift = (modifiers & Qt::ShiftModifier) != 0 || qtKey == Qt::Key_Backtab;
  // The layout's Shift already chose the symbol, so Shift with the key that gives "+" comes out as
  // "Ctrl++", not "Ctrl+Shift++".
  if (symbol) shift = false;
  std::string name;
  if (modifiers & Qt::ControlModifier) name += "Ctrl+";
  if (shift) name += "Shift+";
  if (modifiers & Qt::AltModifier) name += "Alt+";
  return name + key;
}

bool PressProgramKey(Game& g, const std::string& name) {
  const KeyAction action = g.keys.Find(name);
  if (!action) return false;
  // The action pointer is copied into the lambda, and Act runs it after any run in progress.
  g.Act([&g, action] { action(g); });
  return true;
}

}  // namespace kv
