#pragma once
// The headless player's sound system: every request of the game is noted,
// in order, for the walkthrough's `audio` step, then carried out by the
// program's own SDL_mixer player on SDL's silent driver, so a file that
// cannot be decoded fails as it would in the program, and the player never
// makes a noise or depends on the machine's sound card.
#include <string>

#include "engine/linefile.h"
#include "media/sdl_audio.h"

namespace kv {

class Game;

class PlayerAudio : public Audio {
 public:
  // File names are noted relative to the game's folder.
  explicit PlayerAudio(Game& game);

  // Notes a request that does not reach the sound system ("beep").
  void Note(const std::string& request) { log_.push_back(request); }
  // The requests noted since the last call.
  Lines Take();

  bool PlayMusic(const std::string& path) override;
  std::string MusicError() const override { return real_.MusicError(); }
  void SetMusicVolume(int level) override;
  bool PlaySound(const std::string& path, SoundMode mode) override;
  void StopSound() override;
  bool HasDevice() override { return real_.HasDevice(); }

 private:
  std::string Name(const std::string& path) const;
  Game& game_;
  SdlAudio real_;
  Lines log_;
};

}  // namespace kv
