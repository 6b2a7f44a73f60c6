#pragma once
// Colour texts and style letters, shared by everything that draws.
#include <string>

#include "engine/dispatch.h"
#include "screens/canvas.h"

namespace kv {

// Colour text "RRGGBB" to a colour; fails with the colour error when it
// cannot be read.
QRgb ColourFromText(const std::string& text);
// Argument i of a command as a colour; the colour error names the argument.
QRgb ColourArg(const Call& c, int i);
// Sets the font plain, then each style whose letter is set ("B", "I", "U").
void ApplyStyleLetters(FontSpec& font, const std::string& letters);
// Adds the styles whose letters are set, without making the font plain
// first: a set "B" makes it exactly bold, a set "I" or "U" adds its style.
void AddStyleLetters(FontSpec& font, const std::string& letters);

}  // namespace kv
