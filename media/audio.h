#pragma once
// What the game asks of the sound system: one music at a time with its
// volume, one sound at a time in one of three modes. The engine and its tests
// see only this interface; the SDL_mixer player implements it. The default
// does nothing, so a game without sound plays on in silence.
#include <string>

namespace kv {

enum class SoundMode {
  Once,  // plays once, the script goes on at once
  Wait,  // plays once, the script waits for its end
  Loop,  // repeats until the next sound request
};

class Audio {
 public:
  virtual ~Audio() = default;
  // Opens a music file (a full path) and plays it from its start at the
  // normal level, replacing any music that plays. False when the file cannot
  // be opened or decoded.
  virtual bool PlayMusic(const std::string& path) { (void)path; return true; }
  // The music's level on the game's scale: 0 silence, 1000 normal.
  virtual void SetMusicVolume(int level) { (void)level; }
  // Plays a sound file (a full path), stopping the sound that plays.
  virtual void PlaySound(const std::string& path, SoundMode mode) { (void)path; (void)mode; }
};

}  // namespace kv
