#pragma once
// The window's layout from the definitions, in one place: the game load
// lays out every group of controls, the preparation before every run the
// page shown, the panel and the command line, and a mode switch the screen
// area of its mode. One function per group of controls; where the game
// load, a run and a mode switch set a group up differently, the difference
// is the `when` argument, and each such branch says what the others do
// instead.
#include <string>

#include "screens/canvas.h"

namespace kv {

class Game;
struct Display;
struct GameSession;

enum class LayoutFor { GameLoad, Run, ModeSwitch };

// Reads the definitions lines of the layout. The game load names its file
// and the line of a number it cannot read; a run's preparation and a mode
// switch fail with the plain conversion error.
struct DefsReader {
  const GameSession& s;
  std::string file;  // empty: a run's preparation or a mode switch
  const std::string& Text(int n) const;
  bool On(int n) const;
  int Num(int n) const;
  QRgb Colour(int n) const;
};

// The whole layout of the game load, from the game's definitions `file`:
// the game area, the text settings, the screen area and the page of the
// starting mode, every page in turn, the map view, the command line and
// panel, and the exit button.
void LayOutGame(Game& g, const std::string& file);

// The full-text page `MsgMd0` (mode "0").
void LayFullTextPage(Game& g, const DefsReader& r, LayoutFor when);
// The message box `Msg` under the picture screen (mode "1").
void LayMessageBox(Game& g, const DefsReader& r, LayoutFor when);
// The picture screen `Tela` and its buffer `BufTela`.
void LayPictureScreen(Game& g, const DefsReader& r, LayoutFor when);
// The web page's area and its view `WebB` (mode "2").
void LayWebPage(Game& g, const DefsReader& r, LayoutFor when);
// The canvas `TelMod3` and its scroll box `Sbox2` (mode "3").
void LayCanvas(Game& g, const DefsReader& r, LayoutFor when);
// The command panel `Abok2`, its picture `TelCmd` and its buffer `BufFunc`.
void LayCommandPanel(Game& g, const DefsReader& r, LayoutFor when);
// The command line `Input`. `fullTextPage`: the run laid out page "0".
void LayCommandLine(Game& g, const DefsReader& r, LayoutFor when, bool fullTextPage = false);

// The screen area as the current mode shows it, when its page comes to the
// front (a mode switch, and the way back from the map): its size, and the
// message box and command line that the mode shows or hides. A mode that
// has no page changes nothing.
void LayModeScreenArea(Game& g, const DefsReader& r);

// The frame of the mode-3 canvas `TelMod3` in a screen area of this size.
// The game load and a run leave 21 pixels beside it, the switch to mode "3"
// 18 (which then sizes the picture to the frame as well).
constexpr int kCanvasMarginOfRun = 21, kCanvasMarginOfSwitch = 18;
void PlaceCanvasFrame(Display& d, int areaWidth, int areaHeight, int margin);
// The web view `WebB` for a screen area of this size: wider and taller, so
// that its own border and scroll-bar edge stay outside the visible area.
void FitWebView(Display& d, int areaWidth, int areaHeight);

// A picture of this size, 24 bits per pixel, filled with the background and
// drawing in the font (and its colour as the pen).
void FillCanvas(Canvas& c, int w, int h, QRgb background, const FontSpec& font);

}  // namespace kv
