#pragma once
// What screen readers see of the window: every control with a name and a
// role (the command line is "Comando", the message box read-only text,
// buttons named by their captions, pictures by what they show), the
// buttons and toggles pressed through their action, and the hotspots as
// focusable children of their surface, named as the keyboard's focus names
// them (world/hotspot_focus.h).

class QWidget;

namespace kv {

class Game;
class MainWindow;

// Names the window's controls and gives its pictures their roles.
void MakeWindowAccessible(MainWindow& window, Game& game);

// The keyboard's focus moved to a hotspot of a surface: screen readers are
// told which child has it.
void AnnounceHotspotFocus(QWidget* surface, int slot);

}  // namespace kv
