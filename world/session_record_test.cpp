// The session record: every action of the player, from the world's entry
// points that the window and the headless player share, as the headless
// player's steps.
#include <gtest/gtest.h>

#include "engine/player_files.h"
#include "world/links.h"
#include "world/map.h"
#include "world/online.h"
#include "world/played_game.h"
#include "world/pointer.h"
#include "world/webpage.h"
#include "world/window_frame.h"

namespace kv {
namespace {

class SessionRecordTest : public PlayedGame {
 protected:
  std::string Record() const { return testing::ReadAll(Path(kRecordFile)); }
  void Act(const std::function<void(Game&)>& action) {
    g->Act([this, action] { action(*g); });
  }
};

TEST_F(SessionRecordTest, EachActionIsAStepOfTheHeadlessPlayer) {
  Script("reg", {"reg+ 150,1", "norte= reg"});
  Start();
  Type("reg");
  Type("  ");
  Act([](Game& game) { InputKeyUp(game, Key::F2); });
  Act([](Game& game) { InputKeyUp(game, Key::F3); });    // fills the line only
  Act([](Game& game) { InputKeyUp(game, Key::Down); });  // no exit that way
  Act([](Game& game) { InputKeyUp(game, Key::Up); });
  Act([](Game& game) {
    MousePress(game, Surface::Tel, 5, 6);
    MouseRelease(game, Surface::Tel, 5, 6);
    MousePress(game, Surface::Md3, 1, 2);
    MouseMove(game, Surface::Md3, 9, 9);
    MouseRelease(game, Surface::Md3, 11, 22);
  });
  // The background drags the window: the end point is where the press
  // point went on the screen, in the background's coordinates at the press.
  WindowMousePress(*g, true, 3, 4);
  WindowMouseMove(*g, true, 13, 9);
  WindowMouseRelease(*g, true, 3, 4);
  EXPECT_EQ(g->d.windowLeft, 10);
  // The map follows the pointer as it scrolls; the marker's click.
  MapMousePress(*g, 100, 50);
  MapMouseMove(*g, 90, 50);
  MapMouseRelease(*g);
  Act([](Game& game) { MarkerClick(game); });
  Act([](Game& game) { WebBNavigateComplete2(game, game.s.gameFolderUrl + "Scp=reg&Prm=x"); });
  Act([](Game& game) { ClickOption(game, OptionControls()[3]); });
  Act([](Game& game) { ClickOption(game, OptionControls()[3]); });
  Press("Ctrl+Z");
  Press("Ctrl+Y");
  Press("Ctrl+Y");   // nothing to redo: no step
  Press("Ctrl+Up");  // the history fills the line only
  Restart();
  Type("reg");
  Quit();
  EXPECT_EQ(Record(),
            "start\n"
            "type reg\n"
            "key Enter\n"
            "key F2\n"
            "key Up\n"
            "click tel 5 6\n"
            "drag md3 1 2 11 22\n"
            "drag pan 3 4 13 9\n"
            "drag map 100 50 90 50\n"
            "click voce 14 23\n"
            "link file:///GAME/Scp=reg&Prm=x\n"
            "button TicMult\n"
            "button TicMult\n"
            "undo\n"
            "redo\n"
            "place 10 5\n"
            "quit\n"
            "restart\n"
            "start\n"
            "type reg\n"
            "place 0 0\n"
            "quit\n");
}

// A run that resets the registers and the objects makes a new game: the
// record begins again from there, as a fresh copy of the game would replay
// it, and goes on.
TEST_F(SessionRecordTest, ANewGameBeginsTheRecordAgain) {
  Start();
  Type("reg");
  Type("novo");
  Type("pegar");
  Restart();
  Act([](Game& game) {
    // A new game from a click: the click is in the new beginning.
    game.hot.entries[0] = Hotspot();
    game.hot.entries[0].active = true;
    game.hot.entries[0].width = game.hot.entries[0].height = 10;
    game.hot.entries[0].target = "novo";
    MousePress(game, Surface::Tel, 2, 2);
    MouseRelease(game, Surface::Tel, 2, 2);
  });
  Type("reg");
  Quit();
  EXPECT_EQ(Record(),
            "start\n"
            "run novo\n"
            "type reg\n"
            "place 0 0\n"
            "quit\n");
}

// With `record = off` nothing is written; the headless player records only
// with `record = on` (tools/kvtool).
TEST_F(SessionRecordTest, TheSettingTurnsTheRecordOff) {
  SaveBytes(Path("kelvoria.cfg"), "record = OFF\n");
  Start();
  Type("reg");
  Quit();
  EXPECT_FALSE(FileExists(Path(kRecordFile)));
}

}  // namespace
}  // namespace kv
