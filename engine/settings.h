#pragma once
// The program's own settings, kept apart from the game's definitions: read
// by the game program, the network and the updater alike.
#include <cstdint>
#include <string>

namespace kv {

// The program's own settings, read from "kelvoria.cfg" in the program
// folder (key=value lines, see shell/SETTINGS.md). A missing file or key
// keeps the default written here.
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
};
// Reads the settings file; unknown keys are ignored, the last of a key
// counts. Values are Windows-1252.
Settings ReadSettings(const std::string& path);

}  // namespace kv
