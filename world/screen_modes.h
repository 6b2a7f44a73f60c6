#pragma once
// Screen modes: switching the mode, preparing the screens before a run,
// showing the off-screen buffers after it, and clearing every screen.
#include <string>

#include "engine/dispatch.h"
#include "engine/screen_mode.h"

namespace kv {

class Game;

void SwitchScreenMode(Game& g, const ModeSetting& mode);
void PrepareScreens(Game& g);
void ShowPictureScreen(Game& g);
void ShowCommandPanel(Game& g);
void ShowCanvas(Game& g);
void ClearAllScreens(Game& g);
// Shows the page of the current screen mode again ("retmode").
void ShowModePage(Game& g);

// "modo="/"setmode=", "retmode"/"retmodo" and "cleartotal".
void RegisterScreenModeCommands(Dispatch& d);
// The layout commands that move, size, colour and hide surfaces.
void RegisterLayoutCommands(Dispatch& d);

}  // namespace kv
