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
// Loads `name` into BufShp and draws it onto a surface (w, h 0: own size).
void DrawPicture(Game& g, const std::string& name, int x, int y, int w, int h, Control& surface,
                 const FileStamp* taken = nullptr);
void DrawOverlay(Game& g);
void GreyEffect(Game& g, int colour, int x, int y, int w, int h, int level, Control& surface);

// "display=" (picture form), "hud=", "telpos=", "cleardir", "cinza=".
void RegisterPictureCommands(Dispatch& d);

}  // namespace kv
