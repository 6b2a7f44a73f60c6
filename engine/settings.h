#pragma once
// The program's own settings, kept apart from the game's definitions: read
// by the game program, the network and the updater alike.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kv {

inline constexpr const char* kPublisherSettingsFile = "kelvoria.cfg";
inline constexpr const char* kPlayerSettingsFile = "kelvoria-player.cfg";

// How large the window shows the game: `auto` (the largest whole number of
// screen pixels per game pixel that fits the screen), `fit` (the largest
// scale that fits, fractions allowed) or a whole number.
struct ScaleChoice {
  enum Kind { Auto, Fit, Whole };
  Kind kind = Auto;
  int whole = 1;  // the number of a Whole choice
  bool operator==(const ScaleChoice&) const = default;
};
// Whole-number scales go up to this: past it no screen has the room.
inline constexpr int kMaxWholeScale = 16;
// "auto", "fit" (any case) or a whole number 1 .. kMaxWholeScale; false,
// `choice` untouched, for anything else.
bool ParseScaleChoice(const std::string& text, ScaleChoice& choice);
// The choice as the settings write it.
std::string ScaleChoiceText(const ScaleChoice& choice);

// The program's own settings (key = value lines, see shell/SETTINGS.md). A
// missing file or key keeps the default written here.
struct Settings {
  std::string serverAddress = "http://localhost:8023/";
  std::string updaterToken = "kv7x2q9";
  std::string homePage = "https://kelvoria.example.org/";           // Image1
  std::string productsPage = "https://kelvoria.example.org/jogos";  // Image3
  std::string enginePage = "https://kelvoria.example.org/motor";    // Image4
  std::string gamePage = "https://kelvoria.example.org/kelvoria";   // Image5
  std::string homeText = "kelvoria.example.org";                    // Label1
  std::string payKey = "autor@kelvoria.example.org";                // Label5
  std::string payPicture = "pix-qr.png";                            // Image7
  // The publisher's Ed25519 public key in base64; with none, no update
  // installs (`update_key`).
  std::string updateKey;
  // Largest answer accepted from the server, in bytes (`download_limit_mib`,
  // in MiB; a value that is no positive number keeps the default).
  int64_t downloadLimit = int64_t{64} << 20;
  // Statements one script run may execute before it is ended with an error
  // (`statement_limit`; a value that is no positive number keeps the
  // default).
  long long statementLimit = 10000000;
  // The player's mute switches (`sound`, `music`: on or off, any case; any
  // other value keeps the default).
  bool sound = true;  // sounds and clicks
  bool music = true;  // the opening music and the scripts' music
  // Speech (`speech`, `speech_input`: on or off; `speech_rate`: a whole
  // number from -10 to 10, held to that range; other values keep the
  // default): the new text said aloud, at the voice's pace plus the rate,
  // with each command the player types said first.
  bool speech = false;
  int speechRate = 0;
  bool speechInput = false;
  // The window: its scale (`scale`), whether it starts in fullscreen
  // (`fullscreen`: on or off) and the game's scale there
  // (`fullscreen_scale`: auto or fit; a whole number is no choice there).
  ScaleChoice scale;
  bool fullscreen = false;
  ScaleChoice fullscreenScale;
  // How many undo steps are kept (`undo_depth`; 0 turns undo off; a value
  // that is no whole number of 0 or more keeps the default).
  int undoDepth = 100;
  // The session record (`record`: on or off). Unset, the program records
  // and the headless player does not.
  std::optional<bool> record;
};

// Where the settings come from, in the order they are read (a later file's
// keys override an earlier one's), and where the player's choices go.
//
// The publisher's files may set every key. The player's file holds what the
// player chose with the program's keys; it is read last but may set only
// the keys marked as player choices, so that nothing written there (by the
// program or by anyone else) can change where the program fetches from or
// which key an update is checked against.
struct SettingsFiles {
  std::vector<std::string> publisher;
  std::string player;
};
// The files of a program folder: "kelvoria.cfg", then "kelvoria-player.cfg".
SettingsFiles SettingsFilesIn(const std::string& folder);

// Reads the settings files; unknown keys are ignored, the last of a key
// counts. Values are Windows-1252.
Settings ReadSettings(const SettingsFiles& files);
// One publisher's file alone.
Settings ReadSettings(const std::string& path);

// True for a key that the player's file may set.
bool IsPlayerChoice(const std::string& key);
// Keeps a choice of the player: the player's file gets `key = value` in the
// place of the key's earlier line (or at its end), the rest of the file as
// it was, written so that a crash leaves the old file or the new one. Fails
// with an error naming the file; a key that is no player choice fails
// before anything is written.
void SavePlayerChoice(const SettingsFiles& files, const std::string& key, const std::string& value);

}  // namespace kv
