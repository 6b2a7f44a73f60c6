#pragma once
// The window's layout from the definitions: one function per group of
// controls, used by the game load and by the preparation before every run.
// Where the two set a group up differently, the difference is the `when`
// argument, and each such branch says what the other one does instead.
#include <string>

#include "screens/canvas.h"

namespace kv {

class Game;
struct Display;
struct GameSession;

enum class LayoutFor { GameLoad, Run };

// Reads the definitions lines of the layout. The game load names its file
// and the line of a number it cannot read; a run's preparation fails with
// the plain conversion error.
struct DefsReader {
  const GameSession& s;
  std::string file;  // empty: a run's preparation
  const std::string& Text(int n) const;
  bool On(int n) const;
  int Num(int n) const;
  QRgb Colour(int n) const;
};

// The full-text page `MsgMd0` (mode "0").
void LayFullTextPage(Game& g, const DefsReader& r, LayoutFor when);
// The message box `Msg` under the picture screen (mode "1").
void LayMessageBox(Game& g, const DefsReader& r, LayoutFor when);
// The picture screen `Tela` and its buffer `BufTela`.
void LayPictureScreen(Game& g, const DefsReader& r, LayoutFor when);
// The command panel `Abok2`, its picture `TelCmd` and its buffer `BufFunc`.
void LayCommandPanel(Game& g, const DefsReader& r, LayoutFor when);
// The command line `Input`. `fullTextPage`: the run laid out page "0".
void LayCommandLine(Game& g, const DefsReader& r, LayoutFor when, bool fullTextPage = false);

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
