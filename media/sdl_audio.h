#pragma once
// The sound system on SDL2_mixer: one music (any format SDL_mixer decodes:
// MP3, WAV, OGG), one sound channel, decoded sounds kept in memory.
//
// The device is opened at the first request, so the debug log can be set
// after construction. When no real device opens (a machine without sound),
// the player opens SDL's silent driver instead and plays into nothing: files
// are still decoded, a broken one still fails and "wait" still waits, so a
// game behaves the same with and without a sound card. Only one SdlAudio may
// be in use at a time (SDL_mixer's state is global).
#include <memory>
#include <string>

#include "media/audio.h"

namespace kv {

class SdlAudio : public Audio {
 public:
  // `silentDriver` is the SDL audio driver that takes over when no real
  // device opens; when it does not open either (or is empty), requests only
  // check that their files can be read.
  explicit SdlAudio(std::string silentDriver = "dummy");
  ~SdlAudio() override;
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  bool PlayMusic(const std::string& path) override;
  std::string MusicError() const override;
  void SetMusicVolume(int level) override;
  bool PlaySound(const std::string& path, SoundMode mode) override;
  void StopSound() override;
  bool HasDevice() override;

 private:
  struct State;
  std::unique_ptr<State> s_;
  void Open();
};

}  // namespace kv

// The entry of the sound module (the program loads SDL and its codecs from
// there after its window is shown): a new SdlAudio with the silent driver
// "dummy", owned by the caller.
extern "C" kv::Audio* kvMakeSdlAudio();
