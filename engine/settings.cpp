#include "engine/settings.h"

#include <fstream>

#include "engine/strings.h"

namespace kv {

namespace {
// "on" or "off" in any case; anything else leaves `flag` as it was.
void ReadSwitch(const std::string& value, bool& flag) {
  std::string v = value;
  for (char& ch : v)
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
  if (v == "on")
    flag = true;
  else if (v == "off")
    flag = false;
}
}  // namespace

Settings ReadSettings(const std::string& path) {
  Settings st;
  std::ifstream in(path, std::ios::binary);
  if (!in) return st;
  struct {
    const char* key;
    std::string Settings::*field;
  } keys[] = {{"server", &Settings::serverAddress},   {"updater_token", &Settings::updaterToken},
              {"home_page", &Settings::homePage},     {"products_page", &Settings::productsPage},
              {"engine_page", &Settings::enginePage}, {"game_page", &Settings::gamePage},
              {"home_text", &Settings::homeText},     {"pix_key", &Settings::payKey},
              {"pix_picture", &Settings::payPicture}, {"update_key", &Settings::updateKey}};
  std::string line;
  while (std::getline(in, line)) {
    line = Trim(line);
    if (line.empty() || line[0] == '#') continue;
    size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    const std::string key = Trim(line.substr(0, eq));
    const std::string value = Utf8ToCp1252(Trim(line.substr(eq + 1)));
    for (auto& k : keys)
      if (key == k.key && !value.empty()) st.*k.field = value;
    int mib = 0;
    if (key == "download_limit_mib" && TryParseInt(value, mib) && mib > 0)
      st.downloadLimit = int64_t{mib} << 20;
    int statements = 0;
    if (key == "statement_limit" && TryParseInt(value, statements) && statements > 0)
      st.statementLimit = statements;
    if (key == "sound") ReadSwitch(value, st.sound);
    if (key == "music") ReadSwitch(value, st.music);
  }
  return st;
}

}  // namespace kv
