#pragma once
// Screen modes and layout: switching modes, preparing the screens before a
// run, showing the buffers after it, the layout commands, colour texts and
// style letters.
#include <string>

#include "engine/dispatch.h"
#include "screens/canvas.h"

namespace kv {

class Game;

// Colour text "RRGGBB" to a colour; fails with the colour error when it
// cannot be read.
QRgb ColourFromText(const std::string& text);
// Sets the font plain, then each style whose letter is set ("B", "I", "U").
void ApplyStyleLetters(FontSpec& font, const std::string& letters);

void SwitchScreenMode(Game& g, const std::string& mode);
void PrepareScreens(Game& g);
void ShowPictureScreen(Game& g);
void ShowCommandPanel(Game& g);
void ShowCanvas(Game& g);
void ClearAllScreens(Game& g);
// Shows the page of the current screen mode again ("retmode").
void ShowModePage(Game& g);
// The web view shows an empty page whose background is `colour`, a colour
// text written into the page as it is.
void ShowEmptyPage(Game& g, const std::string& colour);

void RegisterLayoutCommands(Dispatch& d);

}  // namespace kv
