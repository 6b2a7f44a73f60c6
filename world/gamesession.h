#pragma once
// The life cycle of the game: start-up, the start of play from the opening
// screen, reading the game files, and the save at exit; and the frame around
// the game that the window shell drives: dragging, the exit button and the
// opening screen's links.
#include <string>

#include "engine/strings.h"

namespace kv {

class Game;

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

// What the shell remembers between events.
struct ShellState {
  Settings settings;
  std::string exitPicture = "bot1.bmp";  // btFim's picture name
  bool playStarted = false;  // the opening screen is left once per run
  bool gameLoaded = false;   // LoadGame has read the game's files
  bool destroyed = false;    // the exit save has run
  bool dragging = false;
  int dragX = 0, dragY = 0;  // press point within the dragged control
};

// Start-up of the main window; `programFile` is the running program's path.
void FormCreate(Game& g, const std::string& programFile);
// The double-click on the opening picture: starts play once per program run.
void TelAberDblClick(Game& g);
void LoadGame(Game& g, const std::string& name);
// The save at exit. Runs once; later calls do nothing.
void FormDestroy(Game& g);

// The pictures of the window's design (background, opening screen, donation
// page) and the settings' texts, put into their controls.
void LoadDesignPictures(Game& g);

// Mouse on the window background `Imp` (onImp) or the opening picture
// `TelAber`; x, y within the control. Dragging moves the window.
void WindowMousePress(Game& g, bool onImp, int x, int y);
void WindowMouseMove(Game& g, bool onImp, int x, int y);
void WindowMouseRelease(Game& g, bool onImp, int x, int y);
// Index of the active window-background hotspot at x, y of `Imp`, or -1.
int PanelHotspotAt(const Game& g, int x, int y);

// The exit button `btFim`: the press shows the pressed picture, the release
// ends the program.
void ExitButtonPress(Game& g);
void ExitButtonRelease(Game& g);

// A click on one of the opening screen's pictures ("Image1", "Image3",
// "Image4", "Image5") opens its address; other names do nothing.
void OpeningLinkClick(Game& g, const std::string& control);

}  // namespace kv
