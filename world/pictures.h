#pragma once
// Pictures: the loader for PNG, JPEG, BMP and GIF into controls and
// buffers, drawing pictures onto surfaces, the overlay, and the grey and
// tint effect on a surface.
#include <string>

#include "engine/dispatch.h"
#include "engine/linefile.h"
#include "screens/canvas.h"

namespace kv {

class Game;
struct Control;

// Loads a picture file of the game folder into a picture control; Tela and
// TelCmd stand for their buffers BufTela and BufFunc. `taken`: the file's
// stamp, when the caller has just looked at it.
void LoadPicture(Game& g, const std::string& name, Control& target,
                 const FileStamp* taken = nullptr);
// Loads `name` into BufShp and draws it into `into`, the picture drawn on
// for the control `frame` (w, h 0: the picture's own size). On the canvas
// TelMod3 the frame first grows to hold it, and the text position moves
// below it.
void DrawPicture(Game& g, const std::string& name, int x, int y, int w, int h, Control& frame,
                 Canvas& into, const FileStamp* taken = nullptr);
void DrawOverlay(Game& g);
// The grey and tint effect on a rectangle of `canvas`, the picture drawn on
// for `frame` (w, h 0: the frame's width or height).
void GreyEffect(int colour, int x, int y, int w, int h, int level, const Control& frame,
                Canvas& canvas);

// "display=" (picture form), "hud=", "telpos=", "cleardir", "cinza=".
void RegisterPictureCommands(Dispatch& d);

}  // namespace kv
