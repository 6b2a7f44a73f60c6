#pragma once
// What the game asks of the sound system: one music at a time with its
// volume, one sound at a time in one of three modes. The engine and its tests
// see only this interface; the SDL_mixer player implements it. The defaults
// do nothing and report success, so a game without sound plays on in silence.
#include <functional>
#include <string>
#include <utility>

namespace kv {

enum class SoundMode {
  Once,  // plays once, the script goes on at once
  Wait,  // plays once, the call returns when it has ended
  Loop,  // repeats until the next sound request
};

class Audio {
 public:
  virtual ~Audio() = default;

  // Opens a music file (a full path) and plays it once from its start at the
  // normal level. The music that played is closed first, so a failed open
  // leaves none. False when the file cannot be opened or decoded; the reason
  // is then in MusicError().
  virtual bool PlayMusic(const std::string& path) {
    (void)path;
    return true;
  }
  virtual std::string MusicError() const { return {}; }

  // The open music's level on the game's scale: 0 silence, 1000 normal;
  // below 0 is silence, above 1000 full level. The next PlayMusic starts at
  // the normal level again.
  virtual void SetMusicVolume(int level) { (void)level; }

  // Plays a sound file (a full path), stopping the sound that plays, also
  // when the new one cannot be played. False when the file cannot be found
  // or decoded: the caller gives the desktop's alert instead.
  virtual bool PlaySound(const std::string& path, SoundMode mode) {
    (void)path;
    (void)mode;
    return true;
  }
  // Stops the sound that plays (a repeating one, for example).
  virtual void StopSound() {}

  // True when sound reaches a real device; false on a machine without one,
  // where requests still succeed or fail as they would with it.
  virtual bool HasDevice() { return false; }

  // Where the one line about a missing audio device goes (the debug log).
  void SetDebugLog(std::function<void(const std::string&)> log) { debugLog_ = std::move(log); }

 protected:
  void DebugLog(const std::string& line) {
    if (debugLog_) debugLog_(line);
  }

 private:
  std::function<void(const std::string&)> debugLog_;
};

}  // namespace kv
