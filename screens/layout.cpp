/*
 * SwitchScreenMode only records the mode text in the game's state. Nothing is redrawn here when
 * the mode changes.
 */
#include "screens/layout.h"

#include "engine/errors.h"
#include "world/game.h"

namespace kv {

void SwitchScreenMode(Game& g, const std::string& mode) { g.s.mode = mode; }
void PrepareScreens(Game& g) { (void)g; }
void ShowPictureScreen(Game& g) { (void)g; }
void ShowCommandPanel(Game& g) { (void)g; }
void ShowCanvas(Game& g) { (void)g; }
void ClearAllScreens(Game& g) { (void)g; }
void ShowModePage(Game& g) { (void)g; }
void RegisterLayoutCommands(Dispatch& d) { (void)d; }

}  // namespace kv
