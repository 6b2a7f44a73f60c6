#pragma once
// Text output: where script text goes in each screen mode, the typewriter of
// the full-text page, and DrawTextBox, the word-wrapping text drawer with
// inline links.
#include <string>

#include "engine/dispatch.h"
#include "screens/canvas.h"
#include "screens/surfaces.h"

namespace kv {

class Game;

void WriteText(Game& g, const std::string& text);
void Typewrite(Game& g, const std::string& text);
// Callers pass -1 for x or y, 0 for w, h or size, an empty colour or style,
// or "0" as background to ask for the defaults.
void DrawTextBox(Game& g, std::string text, std::string colour, std::string style,
                 std::string background, int x, int y, int w, int h, int size, Surface surface);

// Width and height of a surface as DrawTextBox and "display=" measure it:
// the canvas frame of TelMod3, the buffers behind Tela and TelCmd, the
// window background's frame.
int SurfaceWidth(Game& g, Surface surface);
int SurfaceHeight(Game& g, Surface surface);
// Makes the mode-3 canvas (frame and picture) `height` pixels high; rows that
// are new to the canvas are painted in `fill`.
void GrowCanvas(Game& g, long long height, QRgb fill);

// The text form of "display=" (the picture form dispatches here when its
// first argument names no picture).
void DisplayText(Call& c);

void RegisterTextCommands(Dispatch& d);

}  // namespace kv
