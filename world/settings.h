#pragma once
// The program's own settings, kept apart from the game's definitions.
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
};
// Reads the settings file; unknown keys are ignored. Values are Windows-1252.
Settings ReadSettings(const std::string& path);


}  // namespace kv
