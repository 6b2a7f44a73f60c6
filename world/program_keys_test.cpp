// The program's own keys: one name for a key however the toolkit reports
// it, one row per key, and an action that runs as a player's action.
#include "world/program_keys.h"

#include <QtCore/qnamespace.h>

#include <stdexcept>

#include "world/game_fixture.h"

namespace kv {
namespace {

TEST(ProgramKeys, KeyNamesAsAWalkthroughWritesThem) {
  const unsigned ctrl = Qt::ControlModifier, shift = Qt::ShiftModifier, alt = Qt::AltModifier;
  const unsigned keypad = Qt::KeypadModifier;
  struct Case {
    int key;
    unsigned modifiers;
    const char* name;
  } cases[] = {
      {Qt::Key_F11, 0, "F11"},
      {Qt::Key_F12, shift, "Shift+F12"},
      {Qt::Key_Z, ctrl, "Ctrl+Z"},
      {Qt::Key_Z, ctrl | shift, "Ctrl+Shift+Z"},
      {Qt::Key_Y, ctrl, "Ctrl+Y"},
      {Qt::Key_0, ctrl, "Ctrl+0"},
      {Qt::Key_Equal, ctrl, "Ctrl+="},
      // "+" is Shift and "=" on many layouts, a key of its own on the pad:
      // the same key name either way.
      {Qt::Key_Plus, ctrl | shift, "Ctrl++"},
      {Qt::Key_Plus, ctrl | keypad, "Ctrl++"},
      {Qt::Key_Minus, ctrl, "Ctrl+-"},
      {Qt::Key_Return, alt, "Alt+Enter"},
      {Qt::Key_Enter, alt | keypad, "Alt+Enter"},
      {Qt::Key_Tab, 0, "Tab"},
      {Qt::Key_Backtab, shift, "Shift+Tab"},
      {Qt::Key_Backtab, 0, "Shift+Tab"},
      {Qt::Key_Up, ctrl, "Ctrl+Up"},
      {Qt::Key_Space, 0, "Space"},
      {Qt::Key_Escape, 0, "Escape"},
      {Qt::Key_A, 0, "A"},
      // A lone modifier and a key without a name are no program key.
      {Qt::Key_Control, ctrl, ""},
      {Qt::Key_Shift, shift, ""},
      {Qt::Key_Aacute, 0, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(KeyName(c.key, c.modifiers), c.name) << c.name;
}

int gPressed = 0;
void CountPress(Game&) { ++gPressed; }

class ProgramKeysInAGame : public GameTest {};

TEST_F(ProgramKeysInAGame, ARowRunsItsActionAsAPlayersActionAndANameIsGivenOnce) {
  const ProgramKey rows[] = {{"Ctrl+K", CountPress}};
  g.keys.Register(rows);
  gPressed = 0;
  EXPECT_FALSE(PressProgramKey(g, "Ctrl+J"));  // no row: the focused control's key
  EXPECT_TRUE(PressProgramKey(g, "Ctrl+K"));
  EXPECT_EQ(gPressed, 1);
  // Pressed while a run is in progress, it waits for the run's end.
  bool inRunWhenPressed = true;
  g.Act([&] {
    EXPECT_TRUE(PressProgramKey(g, "Ctrl+K"));
    inRunWhenPressed = gPressed != 1;
  });
  EXPECT_FALSE(inRunWhenPressed);
  EXPECT_EQ(gPressed, 2);
  EXPECT_THROW(g.keys.Register(rows), std::logic_error);
}

}  // namespace
}  // namespace kv
