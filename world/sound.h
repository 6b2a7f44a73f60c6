#pragma once
// Music and sounds of the game: the script commands, the opening music, the
// click sounds of buttons, and the player's mute settings. Everything goes
// through Game::audio(); a missing sound gives the desktop's alert.
#include <string>

#include "engine/dispatch.h"
#include "media/audio.h"

namespace kv {

class Game;

// The one music at a time: opens the file of the game folder and plays it
// once from its start at the normal level. A file that cannot be opened
// fails with the sound system's text, naming the file as the game does.
void PlayMusicFile(Game& g, const std::string& name);

// The open music's level: 0 silence, 1000 normal (the sound system limits it).
void SetVolume(Game& g, int level);

// A sound of the game folder: the name is cut at 79 characters; an empty one
// plays nothing. A sound that cannot be played gives the desktop's alert.
void PlaySoundNamed(Game& g, const std::string& name, SoundMode mode);

// The main window became active: the first time in a run, the opening music.
void WindowActivated(Game& g);

// The sounds of a button of the window pressed and released (the exit
// button, the buttons of the options page).
void ButtonPressClick(Game& g);
void ButtonReleaseClick(Game& g);

void RegisterSoundCommands(Dispatch& d);

}  // namespace kv
