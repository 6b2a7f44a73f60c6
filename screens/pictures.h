#pragma once
// Pictures: the loader for PNG (libpng), JPEG, BMP and GIF, drawing pictures
// onto surfaces, the overlay, and the grey and tint effect.
#include <string>

#include "engine/dispatch.h"
#include "screens/canvas.h"

namespace kv {

class Game;
struct Control;

// Loads a picture file of the game folder into a picture control; Tela and
// TelCmd stand for their buffers BufTela and BufFunc.
void LoadPicture(Game& g, const std::string& name, Control& target);
// Reads a PNG file into a canvas (a new canvas is white); fails with
// "Error Opening File <path>!" or "Error Reading File!".
void ReadPng(const std::string& path, Canvas& bitmap);
// Loads `name` into BufShp and draws it onto a surface (w, h 0: own size).
void DrawPicture(Game& g, const std::string& name, int x, int y, int w, int h, Control& surface);
void DrawOverlay(Game& g);
void GreyEffect(Game& g, int colour, int x, int y, int w, int h, int level, Control& surface);
// "cinza=": surface, colour, level, x, y, width, height.
void GreyCommand(Call& c);

void RegisterPictureCommands(Dispatch& d);

}  // namespace kv
