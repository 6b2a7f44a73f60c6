// Dragging the window, the exit button and the opening screen's links.
#include <gtest/gtest.h>

#include "engine/linefile.h"
#include "screens/view.h"
#include "world/game.h"
#include "world/game_fixture.h"
#include "world/gamesession.h"
#include "world/window_frame.h"

namespace kv {
namespace {

class Shell : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    g.d.windowLeft = 100;
    g.d.windowTop = 50;
  }
  Lines& calls() { return rec.trace; }
};

TEST_F(Shell, DraggingMovesTheWindowOnlyWhenThePointerMoved) {
  for (bool onImp : {true, false}) {
    SCOPED_TRACE(onImp ? "Imp" : "TelAber");
    g.d.windowLeft = 100;
    g.d.windowTop = 50;
    calls().clear();
    // A click without movement leaves the window where it is.
    WindowMousePress(g, onImp, 30, 40);
    WindowMouseMove(g, onImp, 30, 40);
    WindowMouseRelease(g, onImp, 30, 40);
    EXPECT_EQ(g.d.windowLeft, 100);
    EXPECT_EQ(g.d.windowTop, 50);
    EXPECT_TRUE(calls().empty());
    // A drag moves it by the pointer's offset from the press point.
    WindowMousePress(g, onImp, 30, 40);
    WindowMouseMove(g, onImp, 35, 38);
    EXPECT_EQ(g.d.windowLeft, 105);
    EXPECT_EQ(g.d.windowTop, 48);
    WindowMouseMove(g, onImp, 30, 41);  // the window moved: back near the press point
    EXPECT_EQ(g.d.windowLeft, 105);
    EXPECT_EQ(g.d.windowTop, 49);
    WindowMouseRelease(g, onImp, 30, 41);
    // Moving without a button held does not drag.
    WindowMouseMove(g, onImp, 60, 60);
    EXPECT_EQ(g.d.windowLeft, 105);
    EXPECT_EQ(calls(), (std::vector<std::string>{"move", "move"}));
  }
}

TEST_F(Shell, APanelHotspotUnderThePointerStopsTheDragOnImpOnly) {
  Hotspot h;
  h.left = 700;
  h.top = 350;
  h.width = 80;
  h.height = 20;
  g.hot.Add(Surface::Pan, h);
  EXPECT_EQ(PanelHotspotAt(g, 700, 350), 40);
  EXPECT_EQ(PanelHotspotAt(g, 780, 370), 40);  // edges belong to the hotspot
  EXPECT_EQ(PanelHotspotAt(g, 781, 350), -1);
  WindowMousePress(g, true, 710, 355);
  WindowMouseMove(g, true, 720, 360);
  EXPECT_EQ(g.d.windowLeft, 100);
  WindowMouseMove(g, true, 10, 10);  // off the hotspot: the drag goes on
  EXPECT_EQ(g.d.windowLeft, 100 + 10 - 710);
  WindowMouseRelease(g, true, 10, 10);
  // The opening picture has no hotspots.
  WindowMousePress(g, false, 710, 355);
  WindowMouseMove(g, false, 720, 360);
  EXPECT_EQ(g.d.windowLeft, 100 + 10 - 710 + 10);
}

TEST_F(Shell, ExitButtonEndsTheProgramEvenWithoutItsPicturesAndSounds) {
  // A sound system that fails at every sound.
  struct BrokenAudio : Audio {
    Lines sounds;
    bool PlaySound(const std::string& path, SoundMode) override {
      sounds.push_back(path.substr(path.find_last_of('/') + 1));
      throw std::runtime_error("no sound device");
    }
  } audio;
  Services sv;
  sv.view = &rec;
  sv.desktop = &rec;
  sv.audio = &audio;
  g.Use(sv);
  ExitButtonPress(g);
  EXPECT_TRUE(calls().empty());
  ExitButtonRelease(g);
  EXPECT_EQ(audio.sounds, (std::vector<std::string>{"clk0a.wav", "clk0b.wav"}));
  EXPECT_EQ(calls(), (std::vector<std::string>{"pause 200", "quit"}));
}

TEST_F(Shell, OpeningLinksOpenTheirSettingsAddresses) {
  g.shell.settings.homePage = "https://exemplo.test/";
  g.shell.settings.gamePage = "https://exemplo.test/jogo";
  // A setting that is no web address opens nothing.
  g.shell.settings.productsPage = "file:///etc/passwd?http://x";
  for (const char* c : {"Image1", "Image2", "Image3", "Image5", "Label1"}) OpeningLinkClick(g, c);
  EXPECT_EQ(calls(), (std::vector<std::string>{"open https://exemplo.test/",
                                               "open https://exemplo.test/jogo"}));
  EXPECT_EQ(g.debugLines.back(),
            "Endere\xE7o n\xE3o aberto (s\xF3 http:// ou https://): file:///etc/passwd?http://x");
}

class CountingView : public View {
 public:
  int shapes = 0;
  void ApplyWindowShape() override { ++shapes; }
};

TEST(ShapeWindow, FollowsThePictureAsShownAtTheControlSize) {
  Game g;
  CountingView view;
  Services sv;
  sv.view = &view;
  g.Use(sv);
  // A 4 x 2 picture stretched onto an 8 x 4 control: every pixel doubles,
  // and magenta stays exact.
  QImage picture(4, 2, QImage::Format_RGB32);
  picture.fill(qRgb(90, 90, 90));
  for (QPoint m : {QPoint(0, 0), QPoint(2, 1), QPoint(3, 1)}) picture.setPixel(m, kMagenta);
  g.d.Imp.pic.image = picture;
  g.d.Imp.width = 8;
  g.d.Imp.height = 4;
  ShapeWindow(g);
  EXPECT_TRUE(g.d.windowShaped);
  EXPECT_EQ(view.shapes, 1);
  EXPECT_EQ(g.d.Abok0.width, 8);
  EXPECT_EQ(g.d.Abok0.height, 4);
  const std::vector<QRect> expected = {QRect(2, 0, 6, 1), QRect(2, 1, 6, 1), QRect(0, 2, 4, 1),
                                       QRect(0, 3, 4, 1)};
  EXPECT_EQ(g.d.windowRegion, expected);
}

TEST_F(Shell, SettingsTextsReachTheirLabels) {
  SaveBytes(Path("kelvoria.cfg"), "home_text=www.exemplo.test\npix_key=pix@exemplo.test\n");
  g.Act([&] { FormCreate(g, Path("kelvoria")); });
  EXPECT_EQ(g.d.Label1.text, "www.exemplo.test");
  EXPECT_EQ(g.d.Label5.text, "pix@exemplo.test");
}

}  // namespace
}  // namespace kv
