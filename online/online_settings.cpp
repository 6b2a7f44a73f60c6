/*
 * Reads the network settings from a key = value file one line at a time. Blank lines, # comments,
 * lines without '=' and empty values are skipped. A key given again overwrites the earlier one, so
 * the last one counts.
 */
#include "online/online_settings.h"

#include "engine/linefile.h"
#include "engine/strings.h"

namespace kv {

OnlineSettings ReadOnlineSettings(const std::string& path) {
  OnlineSettings st;
  Lines lines;
  // A missing or unreadable file returns every default.
  if (!ReadLines(path, lines)) return st;
  for (const std::string& raw : lines) {
    const std::string line = Trim(raw);
    if (line.empty() || line[0] == '#') continue;
    const size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    const std::string key = Trim(line.substr(0, eq));
    const std::string value = Trim(line.substr(eq + 1));
    if (value.empty()) continue;
    int mib = 0;
    if (key == "update_key") {
      st.updateKey = value;
    } else if (key == "download_limit_mib" && TryParseInt(value, mib) && mib > 0) {
      // Converts MiB to bytes, so 8 becomes 8 << 20 = 8388608. The shift is done in int64_t.
      st.downloadLimit = int64_t{mib} << 20;
    }
  }
  return st;
}

}  // namespace kv
