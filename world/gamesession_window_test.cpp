// Dragging the window, the exit button and the opening screen's links.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "engine/linefile.h"
#include "screens/view.h"
#include "world/game.h"
#include "world/gamesession.h"

namespace kv {
namespace {

// Records every view call as a string, in order, so tests can compare the exact sequence. An
// opened document's params are appended with no separator.
class RecordingView : public View {
 public:
  std::vector<std::string> calls;
  void MoveWindow() override { calls.push_back("move"); }
  void Pause(int ms) override { calls.push_back("pause " + std::to_string(ms)); }
  void Quit() override { calls.push_back("quit"); }
  void OpenDocument(const std::string& target, const std::string& params) override {
    calls.push_back("open " + target + params);
  }
};

// Each test starts with the window at left 100, top 50, and the traced offsets below count from
// there.
class Shell : public ::testing::Test {
 protected:
  void SetUp() override {
    g.SetView(&view);
    g.d.windowLeft = 100;
    g.d.windowTop = 50;
  }
  Game g;
  RecordingView view;
};

TEST_F(Shell, DraggingMovesTheWindowOnlyWhenThePointerMoved) {
  for (bool onImp : {true, false}) {
    SCOPED_TRACE(onImp ? "Imp" : "TelAber");
    g.d.windowLeft = 100;
    g.d.windowTop = 50;
    view.calls.clear();
    // A click without movement leaves the window where it is.
    WindowMousePress(g, onImp, 30, 40);
    WindowMouseMove(g, onImp, 30, 40);
    WindowMouseRelease(g, onImp, 30, 40);
    EXPECT_EQ(g.d.windowLeft, 100);
    EXPECT_EQ(g.d.windowTop, 50);
    EXPECT_TRUE(view.calls.empty());
    // A drag moves it by the pointer's offset from the press point.
    WindowMousePress(g, onImp, 30, 40);
    WindowMouseMove(g, onImp, 35, 38);
    EXPECT_EQ(g.d.windowLeft, 105);
    EXPECT_EQ(g.d.windowTop, 48);
    // The press point stays (30,40), so this step is 0 across and +1 down: top goes 48 to 49 and
    // left stays 105.
    WindowMouseMove(g, onImp, 30, 41);  // the window moved: back near the press point
    EXPECT_EQ(g.d.windowLeft, 105);
    EXPECT_EQ(g.d.windowTop, 49);
    WindowMouseRelease(g, onImp, 30, 41);
    // Moving without a button held does not drag.
    WindowMouseMove(g, onImp, 60, 60);
    EXPECT_EQ(g.d.windowLeft, 105);
    // One "move" for each step that changed the position; the zero-offset move and the move after
    // release add none.
    EXPECT_EQ(view.calls, (std::vector<std::string>{"move", "move"}));
  }
}

TEST_F(Shell, APanelHotspotUnderThePointerStopsTheDragOnImpOnly) {
  Hotspot h;
  h.left = 700;
  h.top = 350;
  h.width = 80;
  h.height = 20;
  g.hot.Add(kRangePan, h);
  EXPECT_EQ(PanelHotspotAt(g, 700, 350), 40);
  EXPECT_EQ(PanelHotspotAt(g, 780, 370), 40);  // edges belong to the hotspot
  // 781 is one past left plus width (700 + 80), so the hit test misses and returns -1.
  EXPECT_EQ(PanelHotspotAt(g, 781, 350), -1);
  WindowMousePress(g, true, 710, 355);
  WindowMouseMove(g, true, 720, 360);
  EXPECT_EQ(g.d.windowLeft, 100);
  WindowMouseMove(g, true, 10, 10);  // off the hotspot: the drag goes on
  // Off the hotspot the offset counts from the press at 710: 10 - 710 = -700, so left becomes 100
  // - 700.
  EXPECT_EQ(g.d.windowLeft, 100 + 10 - 710);
  WindowMouseRelease(g, true, 10, 10);
  // The opening picture has no hotspots.
  WindowMousePress(g, false, 710, 355);
  WindowMouseMove(g, false, 720, 360);
  // With onImp false the hotspot test is skipped, so the drag from 710 to 720 adds 10 even inside
  // the panel hotspot.
  EXPECT_EQ(g.d.windowLeft, 100 + 10 - 710 + 10);
}

TEST_F(Shell, ExitButtonEndsTheProgramEvenWithoutItsPicturesAndSounds) {
  std::vector<std::string> sounds;
  // Every sound throws, to show that the exit still pauses and quits: ShowExitPicture catches the
  // error.
  g.playSoundFile = [&sounds](const std::string& s) {
    sounds.push_back(s);
    throw std::runtime_error("no sound device");
  };
  ExitButtonPress(g);
  // The press only shows the picture and plays the sound; the view is called only on release.
  EXPECT_TRUE(view.calls.empty());
  ExitButtonRelease(g);
  EXPECT_EQ(sounds, (std::vector<std::string>{"clk0a.wav", "clk0b.wav"}));
  EXPECT_EQ(view.calls, (std::vector<std::string>{"pause 200", "quit"}));
}

TEST_F(Shell, OpeningLinksOpenTheirSettingsAddresses) {
  g.shell.settings.homePage = "https://exemplo.test/";
  g.shell.settings.gamePage = "https://exemplo.test/jogo";
  // Image2 and Label1 map to no address, so only Image1 and Image5 open anything.
  for (const char* c : {"Image1", "Image2", "Image5", "Label1"}) OpeningLinkClick(g, c);
  EXPECT_EQ(view.calls, (std::vector<std::string>{"open https://exemplo.test/",
                                                  "open https://exemplo.test/jogo"}));
}

TEST(DesignPictures, SettingsTextsReachTheirLabels) {
  QTemporaryDir dir;
  const std::string folder = dir.path().toStdString() + "/";
  // The settings file sits next to the program path given to FormCreate; home_text and pix_key
  // become the labels' texts.
  SaveBytes(folder + "kelvoria.cfg", "home_text=www.exemplo.test\npix_key=pix@exemplo.test\n");
  Game g;
  g.Act([&] { FormCreate(g, folder + "kelvoria"); });
  EXPECT_EQ(g.d.Label1.text, "www.exemplo.test");
  EXPECT_EQ(g.d.Label5.text, "pix@exemplo.test");
}

}  // namespace
}  // namespace kv
