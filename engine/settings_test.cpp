// The program's settings in kelvoria.cfg, with a working default for
// anything missing or wrong.
#include "engine/settings.h"

#include <gtest/gtest.h>

#include "engine/errors.h"
#include "engine/linefile.h"
#include "engine/test_engine.h"

namespace kv {
namespace {

using testing::ReadAll;
using testing::ScratchFolder;

TEST(Settings, NetworkSettingsWithDefaults) {
  ScratchFolder dir;
  const Settings defaults;
  EXPECT_EQ(defaults.updateKey, "");  // no key: no update installs
  EXPECT_EQ(defaults.downloadLimit, int64_t{64} << 20);
  EXPECT_EQ(ReadSettings(dir / "none.cfg").downloadLimit, defaults.downloadLimit);

  struct Case {
    const char* what;
    std::string file;
    std::string key;
    int64_t limit;
  } cases[] = {
      {"both set, among the other settings",
       "# comentário\r\nserver = http://x/\r\nupdate_key =  ABCD+/==  \r\ndownload_limit_mib=8\r\n",
       "ABCD+/==", int64_t{8} << 20},
      {"empty values keep the defaults", "update_key =\ndownload_limit_mib = \n", "",
       defaults.downloadLimit},
      {"a limit that is no size keeps the default", "download_limit_mib = muito\n", "",
       defaults.downloadLimit},
      {"nor does zero or less", "download_limit_mib = 0\n", "", defaults.downloadLimit},
      {"a commented key is off", "#update_key = ABCD\n", "", defaults.downloadLimit},
      {"the last one counts", "update_key = A\nupdate_key = B\n", "B", defaults.downloadLimit},
  };
  for (const Case& c : cases) {
    SaveBytes(dir / "kelvoria.cfg", c.file);
    const Settings s = ReadSettings(dir / "kelvoria.cfg");
    EXPECT_EQ(s.updateKey, c.key) << c.what;
    EXPECT_EQ(s.downloadLimit, c.limit) << c.what;
  }
}

TEST(Settings, TheStatementLimit) {
  ScratchFolder dir;
  EXPECT_EQ(Settings().statementLimit, 10000000);
  const struct {
    const char* file;
    long long limit;
  } cases[] = {
      {"statement_limit = 250000\n", 250000},
      {"statement_limit = 0\n", 10000000},  // no limit at all is no choice
      {"statement_limit = -5\n", 10000000},
      {"statement_limit = muitos\n", 10000000},
      {"statement_limit = 99999999999\n", 10000000},  // beyond a 32-bit number
      {"statement_limit =\n", 10000000},
  };
  for (const auto& c : cases) {
    SaveBytes(dir / "kelvoria.cfg", c.file);
    EXPECT_EQ(ReadSettings(dir / "kelvoria.cfg").statementLimit, c.limit) << c.file;
  }
}

TEST(Settings, FileValuesOverrideDefaultsAndMissingKeysKeepThem) {
  ScratchFolder dir;
  const std::string path = dir / "kelvoria.cfg";
  const Settings defaults;
  EXPECT_EQ(ReadSettings(path).serverAddress, defaults.serverAddress);  // no file
  SaveBytes(path,
            "# comment\nserver = http://exemplo.test/jogo/\npix_key=pix@exemplo.test\n"
            "home_text=S\xC3\xA3o Paulo\nunknown=1\nupdater_token=\n");
  Settings s = ReadSettings(path);
  EXPECT_EQ(s.serverAddress, "http://exemplo.test/jogo/");
  EXPECT_EQ(s.payKey, "pix@exemplo.test");
  EXPECT_EQ(s.homeText, "S\xE3o Paulo");             // UTF-8 file, engine text
  EXPECT_EQ(s.updaterToken, defaults.updaterToken);  // an empty value keeps the default
  EXPECT_EQ(s.homePage, defaults.homePage);
  EXPECT_EQ(defaults.updaterToken.size(), 7u);
}

TEST(Settings, MuteSwitches) {
  ScratchFolder dir;
  const Settings defaults;
  EXPECT_TRUE(defaults.sound);  // players expect sound until they mute it
  EXPECT_TRUE(defaults.music);
  struct Case {
    const char* what;
    std::string file;
    bool sound, music;
  } cases[] = {
      {"no keys", "server = http://x/\n", true, true},
      {"both off", "sound = off\r\nmusic = off\r\n", false, false},
      {"music alone, any case", "music=OFF\n", true, false},
      {"on again, the last one counts", "sound = off\nsound = On\n", true, true},
      {"a value that is no switch keeps the default", "sound = 0\nmusic = n\xC3\xA3o\n", true,
       true},
      {"empty", "sound =\nmusic=\n", true, true},
  };
  for (const Case& c : cases) {
    SaveBytes(dir / "kelvoria.cfg", c.file);
    const Settings s = ReadSettings(dir / "kelvoria.cfg");
    EXPECT_EQ(s.sound, c.sound) << c.what;
    EXPECT_EQ(s.music, c.music) << c.what;
  }
}

TEST(Settings, TheWindowsScaleAndFullscreen) {
  ScratchFolder dir;
  const Settings defaults;
  EXPECT_EQ(defaults.scale, ScaleChoice{});  // auto
  EXPECT_FALSE(defaults.fullscreen);
  EXPECT_EQ(defaults.fullscreenScale, ScaleChoice{});
  const ScaleChoice fit{ScaleChoice::Fit, 1}, three{ScaleChoice::Whole, 3};
  struct Case {
    const char* file;
    ScaleChoice scale;
    bool fullscreen;
    ScaleChoice fullscreenScale;
  } cases[] = {
      {"scale = 3\nfullscreen = on\nfullscreen_scale = fit\n", three, true, fit},
      {"scale = FIT\nfullscreen = Off\n", fit, false, {}},
      {"scale = auto\n", {}, false, {}},
      {"scale = 16\n", {ScaleChoice::Whole, 16}, false, {}},
      // Anything else keeps the default: no scale 0, no fraction, no word.
      {"scale = 0\nfullscreen = sim\n", {}, false, {}},
      {"scale = 17\n", {}, false, {}},
      {"scale = 1.5\n", {}, false, {}},
      {"scale = -2\n", {}, false, {}},
      {"scale = grande\n", {}, false, {}},
      // Fullscreen shows the largest scale that fits, whole or not.
      {"fullscreen_scale = 2\n", {}, false, {}},
  };
  for (const Case& c : cases) {
    SaveBytes(dir / "kelvoria.cfg", c.file);
    const Settings s = ReadSettings(dir / "kelvoria.cfg");
    EXPECT_EQ(s.scale, c.scale) << c.file;
    EXPECT_EQ(s.fullscreen, c.fullscreen) << c.file;
    EXPECT_EQ(s.fullscreenScale, c.fullscreenScale) << c.file;
  }
  // They are the player's to choose, and written back as they are read.
  for (const char* key : {"scale", "fullscreen", "fullscreen_scale"})
    EXPECT_TRUE(IsPlayerChoice(key)) << key;
  for (const ScaleChoice& c : {ScaleChoice{}, fit, three}) {
    ScaleChoice back{ScaleChoice::Whole, 9};
    EXPECT_TRUE(ParseScaleChoice(ScaleChoiceText(c), back));
    EXPECT_EQ(back, c);
  }
}

// Undo's depth and the session record: the program records unless told
// off, the headless player only when told on, so "not said" is kept apart.
TEST(Settings, UndoDepthAndTheRecord) {
  ScratchFolder dir;
  EXPECT_EQ(Settings().undoDepth, 100);
  EXPECT_FALSE(Settings().record.has_value());
  struct Case {
    const char* what;
    std::string file;
    int depth;
    std::optional<bool> record;
  } cases[] = {
      {"no keys", "sound = on\n", 100, std::nullopt},
      {"off, and no undo", "undo_depth = 0\nrecord = off\n", 0, false},
      {"on in any case", "undo_depth = 7\nrecord = ON\n", 7, true},
      {"values of no kind keep the defaults", "undo_depth = -3\nundo_depth = x\nrecord = 1\n", 100,
       std::nullopt},
  };
  for (const Case& c : cases) {
    SaveBytes(dir / "kelvoria.cfg", c.file);
    const Settings s = ReadSettings(dir / "kelvoria.cfg");
    EXPECT_EQ(s.undoDepth, c.depth) << c.what;
    EXPECT_EQ(s.record, c.record) << c.what;
  }
  // Both are the player's to choose.
  const SettingsFiles files = SettingsFilesIn(dir.path());
  SavePlayerChoice(files, "undo_depth", "5");
  SavePlayerChoice(files, "record", "off");
  EXPECT_EQ(ReadSettings(files).undoDepth, 5);
  EXPECT_EQ(ReadSettings(files).record, false);
}

// The player's file is read after the publisher's and wins for the player's
// choices, and only for them: nothing written there changes where the
// program fetches from or which key an update is checked against.
TEST(Settings, PlayerChoicesOverrideThePublishersFileForTheirKeysOnly) {
  ScratchFolder dir;
  const SettingsFiles files = SettingsFilesIn(dir.path());
  SaveBytes(files.publisher[0], "server = http://editora.test/\nsound = off\nmusic = off\n");
  SaveBytes(files.player,
            "sound = on\nserver = http://outro.test/\nupdate_key = AAAA\n"
            "updater_token = x\nstatement_limit = 5\n");
  const Settings s = ReadSettings(files);
  EXPECT_TRUE(s.sound);   // the player's choice
  EXPECT_FALSE(s.music);  // the publisher's, the player chose nothing
  EXPECT_EQ(s.serverAddress, "http://editora.test/");
  EXPECT_EQ(s.updateKey, "");
  EXPECT_EQ(s.updaterToken, Settings().updaterToken);
  EXPECT_EQ(s.statementLimit, Settings().statementLimit);
  // A later publisher's file overrides an earlier one, every key.
  SaveBytes(dir / "outro.cfg", "server = http://usuario.test/\n");
  SettingsFiles two = files;
  two.publisher.push_back(dir / "outro.cfg");
  EXPECT_EQ(ReadSettings(two).serverAddress, "http://usuario.test/");
  EXPECT_TRUE(ReadSettings(two).sound);
}

TEST(Settings, APlayersChoiceReplacesItsLineAndKeepsTheRestOfTheFile) {
  ScratchFolder dir;
  const SettingsFiles files = SettingsFilesIn(dir.path());
  SavePlayerChoice(files, "music", "off");  // no file yet
  EXPECT_EQ(ReadAll(files.player), "music = off\n");
  SaveBytes(files.player, "# minhas escolhas\r\nsound=off\nmusic = off\nsound = on\n");
  SavePlayerChoice(files, "sound", "off");
  EXPECT_EQ(ReadAll(files.player), "# minhas escolhas\nsound = off\nmusic = off\n");
  EXPECT_FALSE(ReadSettings(files).sound);
  // Only a player's choice may be written; the file stays as it was.
  EXPECT_THROW(SavePlayerChoice(files, "update_key", "AAAA"), EngineError);
  EXPECT_THROW(SavePlayerChoice(files, "nada", "1"), EngineError);
  EXPECT_EQ(ReadAll(files.player), "# minhas escolhas\nsound = off\nmusic = off\n");
  // The publisher's file is never written.
  EXPECT_FALSE(FileExists(files.publisher[0]));
  // A user's folder of settings that is not there yet is made.
  const SettingsFiles user{{}, dir / "config/kelvoria/kelvoria-player.cfg"};
  SavePlayerChoice(user, "sound", "off");
  EXPECT_EQ(ReadAll(user.player), "sound = off\n");
}

}  // namespace
}  // namespace kv
