/*
 * Reads `key = value` lines into a Settings, first from each publisher file in list order and then
 * from the optional player file, so a later line for a key overrides an earlier one. Each known
 * key has a table entry that parses its value and writes one field. The entry's playerChoice flag
 * decides which keys the player file may set. The same flag decides which keys SavePlayerChoice
 * may write. Values are turned from UTF-8 into Windows-1252 before parsing and back into UTF-8
 * when saved.
 */
#include "engine/settings.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/errors.h"
#include "engine/saves.h"
#include "engine/strings.h"

namespace kv {

namespace {

// Only ASCII A to Z change; bytes above 127 pass through, so Windows-1252 letters keep their case.
std::string Lower(std::string v) {
  for (char& ch : v)
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
  return v;
}

// "on" or "off" in any case; nothing for anything else.
std::optional<bool> SwitchOf(const std::string& value) {
  // For example, "On" becomes "on" and gives true, while "1" or "sim" gives nothing.
  const std::string v = Lower(value);
  if (v == "on") return true;
  if (v == "off") return false;
  return std::nullopt;
}

// Anything but "on" or "off" leaves `flag` as it was.
void ReadSwitch(const std::string& value, bool& flag) { flag = SwitchOf(value).value_or(flag); }

// An empty value keeps what was there, so "updater_token =" leaves the default.
void ReadText(const std::string& value, std::string& field) {
  if (!value.empty()) field = value;
}

// Every key: its name, whether the player's file may set it, and how its
// value is read into the settings. An empty value keeps what was there.
struct Key {
  // Matched exactly and case-sensitively by FindKey.
  const char* name;
  bool playerChoice;
  void (*read)(const std::string& value, Settings& st);
};

// Names are unique, because FindKey returns the first match; a key missing here is skipped without
// error.
const Key kKeys[] = {
    {"server", false, [](const std::string& v, Settings& st) { ReadText(v, st.serverAddress); }},
    {"updater_token", false,
     [](const std::string& v, Settings& st) { ReadText(v, st.updaterToken); }},
    {"update_key", false, [](const std::string& v, Settings& st) { ReadText(v, st.updateKey); }},
    {"home_page", false, [](const std::string& v, Settings& st) { ReadText(v, st.homePage); }},
    {"products_page", false,
     [](const std::string& v, Settings& st) { ReadText(v, st.productsPage); }},
    {"engine_page", false, [](const std::string& v, Settings& st) { ReadText(v, st.enginePage); }},
    {"game_page", false, [](const std::string& v, Settings& st) { ReadText(v, st.gamePage); }},
    {"home_text", false, [](const std::string& v, Settings& st) { ReadText(v, st.homeText); }},
    {"pix_key", false, [](const std::string& v, Settings& st) { ReadText(v, st.payKey); }},
    {"pix_picture", false, [](const std::string& v, Settings& st) { ReadText(v, st.payPicture); }},
    {"download_limit_mib", false,
     [](const std::string& v, Settings& st) {
       int mib = 0;
       // The shift is done on int64_t so a large count cannot overflow int; for example, 8 becomes
       // 8 << 20 = 8388608 bytes.
       if (TryParseInt(v, mib) && mib > 0) st.downloadLimit = int64_t{mib} << 20;
     }},
    {"statement_limit", false,
     [](const std::string& v, Settings& st) {
       int statements = 0;
       // TryParseInt only accepts int range, so "99999999999" fails and the default stays.
       if (TryParseInt(v, statements) && statements > 0) st.statementLimit = statements;
     }},
    {"sound", true, [](const std::string& v, Settings& st) { ReadSwitch(v, st.sound); }},
    {"music", true, [](const std::string& v, Settings& st) { ReadSwitch(v, st.music); }},
    {"speech", true, [](const std::string& v, Settings& st) { ReadSwitch(v, st.speech); }},
    {"speech_rate", true,
     [](const std::string& v, Settings& st) {
       int rate = 0;
       // A number outside the range is held to it rather than rejected: 25 gives 10, -40 gives
       // -10.
       if (TryParseInt(v, rate)) st.speechRate = std::clamp(rate, -10, 10);
     }},
    {"speech_input", true,
     [](const std::string& v, Settings& st) { ReadSwitch(v, st.speechInput); }},
    {"scale", true, [](const std::string& v, Settings& st) { ParseScaleChoice(v, st.scale); }},
    {"fullscreen", true, [](const std::string& v, Settings& st) { ReadSwitch(v, st.fullscreen); }},
    {"fullscreen_scale", true,
     [](const std::string& v, Settings& st) {
       ScaleChoice c;
       // A whole number parses but is refused here, so "fullscreen_scale = 2" leaves the field as
       // it was.
       if (ParseScaleChoice(v, c) && c.kind != ScaleChoice::Whole) st.fullscreenScale = c;
     }},
    {"undo_depth", true,
     [](const std::string& v, Settings& st) {
       int depth = 0;
       // Zero is accepted and turns undo off; a negative number is rejected.
       if (TryParseInt(v, depth) && depth >= 0) st.undoDepth = depth;
     }},
    {"record", true,
     [](const std::string& v, Settings& st) {
       // Only "on" or "off" give the optional a value, so an unset record stays empty and means
       // "not said".
       if (std::optional<bool> on = SwitchOf(v)) st.record = on;
     }},
};

const Key* FindKey(const std::string& name) {
  for (const Key& k : kKeys)
    if (name == k.name) return &k;
  return nullptr;
}

// Splits a settings line into its key and its value; false for a comment,
// a blank line or a line without "=".
bool SplitLine(const std::string& raw, std::string& key, std::string& value) {
  // Trim drops every byte up to 32, including the CR of CRLF files, so Windows line ends parse the
  // same.
  const std::string line = Trim(raw);
  // A '#' counts only as the first character after trimming, so "#update_key = A" is skipped.
  if (line.empty() || line[0] == '#') return false;
  const size_t eq = line.find('=');
  if (eq == std::string::npos) return false;
  // The split is at the first '=', so the value may hold more: "update_key = ABCD+/==" gives
  // "ABCD+/==".
  key = Trim(line.substr(0, eq));
  value = Trim(line.substr(eq + 1));
  return true;
}

void ReadFile(const std::string& path, bool playerFile, Settings& st) {
  // A file that cannot be opened fails the first getline, so nothing is read and the defaults
  // stay.
  std::ifstream in(path, std::ios::binary);
  std::string line, key, value;
  while (std::getline(in, line)) {
    if (!SplitLine(line, key, value)) continue;
    const Key* k = FindKey(key);
    // The player file's lines for keys that are not player choices are dropped.
    if (k && (k->playerChoice || !playerFile)) k->read(Utf8ToCp1252(value), st);
  }
}

}  // namespace

bool ParseScaleChoice(const std::string& text, ScaleChoice& choice) {
  // Trimmed and lowercased, so " FIT " reads as fit.
  const std::string v = Lower(Trim(text));
  if (v == "auto" || v == "fit") {
    // whole is set to 1 so that "auto" compares equal to a default ScaleChoice{}.
    choice = {v == "auto" ? ScaleChoice::Auto : ScaleChoice::Fit, 1};
    return true;
  }
  int n = 0;
  // The digits-only test rejects forms TryParseInt would take, such as "+3" or " 3"; "0" and "17"
  // fail the bounds.
  if (v.empty() || v.find_first_not_of("0123456789") != std::string::npos || !TryParseInt(v, n) ||
      n < 1 || n > kMaxWholeScale)
    return false;
  choice = {ScaleChoice::Whole, n};
  return true;
}

// The text parses back to an equal choice through ParseScaleChoice.
std::string ScaleChoiceText(const ScaleChoice& choice) {
  switch (choice.kind) {
    case ScaleChoice::Fit:
      return "fit";
    case ScaleChoice::Whole:
      return IntText(choice.whole);
    case ScaleChoice::Auto:
      // Auto, and any other kind value, ends at the final return.
      break;
  }
  return "auto";
}

SettingsFiles SettingsFilesIn(const std::string& folder) {
  std::string f = folder;
  // An empty folder gives bare file names, relative to the working directory.
  if (!f.empty() && f.back() != '/') f += '/';
  return {{f + kPublisherSettingsFile}, f + kPlayerSettingsFile};
}

Settings ReadSettings(const SettingsFiles& files) {
  Settings st;
  // Publisher files are read in list order, each one able to set every key.
  for (const std::string& path : files.publisher) ReadFile(path, false, st);
  if (!files.player.empty()) ReadFile(files.player, true, st);
  return st;
}

// The player path is empty, so only this one file is read.
Settings ReadSettings(const std::string& path) { return ReadSettings(SettingsFiles{{path}, {}}); }

bool IsPlayerChoice(const std::string& key) {
  const Key* k = FindKey(key);
  return k && k->playerChoice;
}

void SavePlayerChoice(const SettingsFiles& files, const std::string& key,
                      const std::string& value) {
  // This check runs before anything is read or written; an empty player path is refused the same
  // way.
  if (!IsPlayerChoice(key) || files.player.empty())
    throw EngineError("\"" + key + "\" n\xE3o \xE9 uma escolha do jogador");
  std::string text;
  {
    // A file that is missing leaves text empty, so the new entry becomes the file's only line.
    std::ifstream in(files.player, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    text = all.str();
  }
  // The file is the player's: comments and other keys stay as they were;
  // the key's own lines give way to one line with the new value.
  const std::string entry = key + " = " + Cp1252ToUtf8(value);
  std::string out, line, k, v;
  bool written = false;
  std::istringstream lines(text);
  while (std::getline(lines, line)) {
    // A trailing CR is dropped, so a kept line "# x\r\n" is written back as "# x\n".
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Keys are compared after SplitLine trims them, so "sound=off" and "sound = on" both match.
    // The first match takes the new entry and every later match is dropped.
    if (SplitLine(line, k, v) && k == key) {
      if (!written) out += entry + "\n";
      written = true;
      continue;
    }
    out += line + "\n";
  }
  if (!written) out += entry + "\n";
  // The player's folder of settings is made with the first choice kept.
  const size_t slash = files.player.find_last_of('/');
  // A path with no slash, or with its only slash at the start, makes no folder; errors here go
  // into ec and are not checked.
  if (slash != std::string::npos && slash > 0) {
    std::error_code ec;
    std::filesystem::create_directories(files.player.substr(0, slash), ec);
  }
  SaveOne(files.player, out);
}

}  // namespace kv
