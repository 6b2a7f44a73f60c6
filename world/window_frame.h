#pragma once
// The frame around the game that the window shell drives: the window's
// shape, dragging it, the exit button, the design pictures and the opening
// screen's links.
#include <string>

#include "engine/settings.h"
#include "world/places.h"

namespace kv {

class Game;

// What the shell remembers between events.
struct ShellState {
  Settings settings;
  // Where the settings came from; the player's choices are kept there.
  SettingsFiles settingsFiles;
  // Where the program and its game lie, and how the program is updated.
  Places place;
  std::string exitPicture = "bot1.bmp";  // btFim's picture name
  bool playStarted = false;              // the opening screen is left once per run
  bool gameLoaded = false;               // LoadGame has read the game's files
  bool destroyed = false;                // the exit save has run
  bool activated = false;                // the window's first activation has come
  bool dragging = false;
  int dragX = 0, dragY = 0;  // press point within the dragged control
  std::string scaleNote;     // the last "debug.txt" line of a scale that did not fit
};

// Gives the window the outline of Imp's picture (and Imp's size).
void ShapeWindow(Game& g);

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
