// The network's settings in kelvoria.cfg: read beside the program's other
// settings, with a working default for anything missing or wrong.
#include "online/online_settings.h"

#include <gtest/gtest.h>

#include "engine/test_engine.h"

namespace kv {
namespace {

using testing::ScratchFolder;

// Checks the defaults first, then reads each case's file text on its own.
TEST(OnlineSettings, ReadFromTheSettingsFileWithDefaults) {
  ScratchFolder dir;
  const OnlineSettings defaults;
  EXPECT_EQ(defaults.updateKey, "");  // no key: no update installs
  EXPECT_EQ(defaults.downloadLimit, int64_t{64} << 20);
  // A missing file reads the same as a default OnlineSettings.
  EXPECT_EQ(ReadOnlineSettings(dir / "none.cfg").downloadLimit, defaults.downloadLimit);

  // The first case puts the keys among a comment and an unrelated key, which are skipped. It shows
  // the blanks around ABCD+/== trimmed and 8 read as 8 << 20 bytes.
  struct Case { const char* what; std::string file; std::string key; int64_t limit; } cases[] = {
      {"both set, among the other settings",
       "# comentário\r\nserver = http://x/\r\nupdate_key =  ABCD+/==  \r\ndownload_limit_mib=8\r\n",
       "ABCD+/==", int64_t{8} << 20},
      {"empty values keep the defaults", "update_key =\ndownload_limit_mib = \n", "",
       defaults.downloadLimit},
      {"a limit that is no size keeps the default",
       "download_limit_mib = muito\n", "", defaults.downloadLimit},
      {"nor does zero or less", "download_limit_mib = 0\n", "", defaults.downloadLimit},
      {"a commented key is off", "#update_key = ABCD\n", "", defaults.downloadLimit},
      {"the last one counts", "update_key = A\nupdate_key = B\n", "B", defaults.downloadLimit},
  };
  for (const Case& c : cases) {
    // Each case overwrites kelvoria.cfg, so every read sees only that case's text.
    SaveBytes(dir / "kelvoria.cfg", c.file);
    const OnlineSettings s = ReadOnlineSettings(dir / "kelvoria.cfg");
    EXPECT_EQ(s.updateKey, c.key) << c.what;
    // Rejected limits (text, zero) and a commented key leave the 64 MiB default in place.
    EXPECT_EQ(s.downloadLimit, c.limit) << c.what;
  }
}

}  // namespace
}  // namespace kv
