#pragma once
// The window's size on the screen and its own keys: the scale (Ctrl+=,
// Ctrl++, Ctrl+-, Ctrl+0), fullscreen (F11, Alt+Enter) and the screenshot
// (F12). The game keeps working in its own pixels; these only choose how
// large the window shows them. A choice made with a key is kept in the
// player's settings file.
#include <QDateTime>
#include <QImage>
#include <QSize>
#include <string>

#include "world/program_keys.h"

namespace kv {

class Game;

// The game's own size: the window at scale 1.
QSize DesignSize(const Game& g);

// The window as the player's choices say: windowed at the chosen scale (a
// whole scale that does not fit gives `auto`, noted once in "debug.txt"),
// or fullscreen at the largest whole scale that fits (`fit` when chosen).
// Called when the window is first shown, after each key and whenever the
// game's size changes.
void ShowWindowAsChosen(Game& g);

// The rows of the window's keys, registered in Game::Game.
void RegisterWindowKeys(ProgramKeys& keys);

// Where screenshots go: $XDG_PICTURES_DIR/kelvoria/, else the desktop's
// pictures folder (user-dirs.dirs, ~/Pictures when it names none) with
// "kelvoria/" added; with a final '/'.
std::string ScreenshotFolder();
// "kelvoria-YYYYMMDD-HHMMSS" of a local time.
std::string ScreenshotStem(const QDateTime& localTime);
// The picture as PNG bytes.
std::string PngBytes(const QImage& image);
// F12: the window at scale 1 saved as a new PNG file of the screenshot
// folder, named by the present local time and never over another file, and
// named in "debug.txt". Returns the file's path; empty without a window.
std::string SaveScreenshot(Game& g);

}  // namespace kv
