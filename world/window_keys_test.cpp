// The window's keys: the scale and fullscreen as the player chooses them,
// kept for the next start, and the screenshot file.
#include "world/window_keys.h"

#include <QRegularExpression>
#include <algorithm>
#include <cstdlib>

#include "world/game_fixture.h"

namespace kv {
namespace {

// A window on a screen of a given size that records how it is shown.
class ScreenView : public View {
 public:
  QSize area{1920, 1080}, screen{1920, 1080};
  double dpr = 1;
  double scale = 0;
  bool fullscreen = false;
  QImage shot;
  ScreenRoom Room(bool full) override { return {full ? screen : area, dpr}; }
  void ShowScaled(double s, bool full) override {
    scale = s;
    fullscreen = full;
  }
  QImage Screenshot() override { return shot; }
};

class WindowKeys : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    g.shell.settingsFiles = SettingsFilesIn(dir.path());
    Services sv;
    sv.view = &view;
    sv.desktop = &rec;
    sv.audio = &rec;
    g.Use(sv);
    g.d.Abok0.width = 900;
    g.d.Abok0.height = 420;
  }
  void Press(const std::string& key) { ASSERT_TRUE(PressProgramKey(g, key)) << key; }
  std::string PlayerFile() { return testing::ReadAll(g.shell.settingsFiles.player); }

  ScreenView view;
};

TEST_F(WindowKeys, ScaleKeysStepThroughTheWholeScalesThatFitAndAreKept) {
  ShowWindowAsChosen(g);
  EXPECT_EQ(view.scale, 2);  // auto on 1920 x 1080
  struct Step {
    const char* key;
    double scale;
    const char* kept;
  } steps[] = {
      {"Ctrl+-", 1, "scale = 1\n"},
      {"Ctrl+-", 1, "scale = 1\n"},  // none smaller: nothing changes
      {"Ctrl+=", 2, "scale = 2\n"},
      {"Ctrl++", 2, "scale = 2\n"},  // 3 does not fit
      {"Ctrl+0", 2, "scale = auto\n"},
  };
  for (const Step& s : steps) {
    Press(s.key);
    EXPECT_EQ(view.scale, s.scale) << s.key;
    EXPECT_FALSE(view.fullscreen);
    EXPECT_EQ(PlayerFile(), s.kept) << s.key;
  }
  // Read at the next start, over the publisher's file.
  SavePlayerChoice(g.shell.settingsFiles, "scale", "1");
  EXPECT_EQ(ReadSettings(g.shell.settingsFiles).scale, (ScaleChoice{ScaleChoice::Whole, 1}));
  EXPECT_TRUE(g.reportedErrors.empty());
}

TEST_F(WindowKeys, FullscreenTogglesAtTheLargestScaleOfTheWholeScreenAndBack) {
  view.area = QSize(1920, 1040);  // a panel: 1080 high only in fullscreen
  g.d.Abok0.height = 520;
  g.shell.settings.scale = {ScaleChoice::Whole, 1};
  ShowWindowAsChosen(g);
  EXPECT_EQ(view.scale, 1);
  for (const char* key : {"F11", "Alt+Enter"}) {
    Press(key);
    EXPECT_TRUE(view.fullscreen) << key;
    EXPECT_EQ(view.scale, 2) << key;  // 1040 / 520 in the window, 1080 / 520 here: 2
    EXPECT_NE(PlayerFile().find("fullscreen = on"), std::string::npos);
    Press(key);
    EXPECT_FALSE(view.fullscreen) << key;
    EXPECT_EQ(view.scale, 1) << key;  // the window's own choice again
    EXPECT_NE(PlayerFile().find("fullscreen = off"), std::string::npos);
  }
  // `fit` in fullscreen: every pixel of the screen's height.
  g.shell.settings.fullscreenScale = {ScaleChoice::Fit, 1};
  Press("F11");
  EXPECT_DOUBLE_EQ(view.scale, 1080.0 / 520);
}

TEST_F(WindowKeys, AWholeScaleThatDoesNotFitGivesAutoAndOneLineInTheDebugLog) {
  g.shell.settings.scale = {ScaleChoice::Whole, 4};
  const size_t before = g.debugLines.size();
  ShowWindowAsChosen(g);
  ShowWindowAsChosen(g);
  EXPECT_EQ(view.scale, 2);
  ASSERT_EQ(g.debugLines.size(), before + 1);
  EXPECT_EQ(g.debugLines.back(), "Escala 4 n\xE3o cabe na tela (1920 x 1080); usada a escala auto");
  // Not even scale 1 fits: auto is the largest fraction that does.
  view.area = QSize(800, 600);
  g.shell.settings.scale = {ScaleChoice::Whole, 1};
  ShowWindowAsChosen(g);
  EXPECT_DOUBLE_EQ(view.scale, 800.0 / 900);
}

TEST_F(WindowKeys, F12SavesTheWindowAsANewPictureAndNamesItInTheDebugLog) {
  EXPECT_EQ(ScreenshotStem(QDateTime(QDate(2024, 3, 5), QTime(7, 8, 9))),
            "kelvoria-20240305-070809");
  Press("F12");  // no window to take: nothing is written
  EXPECT_TRUE(g.reportedErrors.empty());

  const std::string pictures = dir / "Imagens";
  setenv("XDG_PICTURES_DIR", pictures.c_str(), 1);
  EXPECT_EQ(ScreenshotFolder(), pictures + "/kelvoria/");
  view.shot = QImage(900, 420, QImage::Format_ARGB32);
  view.shot.fill(qRgb(10, 20, 30));
  view.shot.setPixel(0, 0, 0);  // cut away: transparent
  Press("F12");
  Press("F12");
  unsetenv("XDG_PICTURES_DIR");
  ASSERT_TRUE(g.reportedErrors.empty()) << g.reportedErrors[0];

  const auto files = testing::ScratchFolder::FilesOf(pictures + "/kelvoria/");
  ASSERT_EQ(files.size(), 2u);
  const QRegularExpression name("^kelvoria-\\d{8}-\\d{6}(-2)?\\.png$");
  for (const std::string& f : files) {
    EXPECT_TRUE(name.match(QString::fromStdString(f)).hasMatch()) << f;
    const QImage saved(QString::fromStdString(pictures + "/kelvoria/" + f));
    EXPECT_EQ(saved.convertToFormat(QImage::Format_ARGB32), view.shot) << f;
  }
  // Each file named in the debug log.
  ASSERT_GE(g.debugLines.size(), 2u);
  Lines named(g.debugLines.end() - 2, g.debugLines.end()), expected;
  for (const std::string& f : files)
    expected.push_back("Tela gravada em " + pictures + "/kelvoria/" + f);
  std::sort(named.begin(), named.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(named, expected);
}

}  // namespace
}  // namespace kv
