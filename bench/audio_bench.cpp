// A key click: from the request (and from the key press) to the sound
// started on the mixer's channel, with the decoded sound kept (what SdlAudio
// does) against reading and decoding the WAV from disk at every key. The demo game's own files; the
// sea shows how the two grow with the sound's length.
#include <SDL2/SDL_mixer.h>
#include <benchmark/benchmark.h>

#include <QFile>
#include <cstdlib>
#include <string>

#include "media/sdl_audio.h"
#include "world/game.h"
#include "world/parser.h"

namespace {

std::string DemoSound(const char* name) {
  const char* source = std::getenv("KV_SOURCE_DIR");
  return std::string(source ? source : ".") + "/game/" + name;
}

// The figures do not depend on the driver; SDL's dummy one keeps thousands
// of clicks out of the developer's speakers.
void QuietDriver() {
  if (!std::getenv("SDL_AUDIODRIVER")) setenv("SDL_AUDIODRIVER", "dummy", 1);
}

void BM_KeyClickKept(benchmark::State& state, const char* name) {
  const std::string path = DemoSound(name);
  if (!QFile::exists(QString::fromStdString(path))) return state.SkipWithError("set KV_SOURCE_DIR");
  QuietDriver();
  kv::SdlAudio audio;
  if (!audio.PlaySound(path, kv::SoundMode::Once)) return state.SkipWithError("cannot play");
  for (auto _ : state) benchmark::DoNotOptimize(audio.PlaySound(path, kv::SoundMode::Once));
}
BENCHMARK_CAPTURE(BM_KeyClickKept, clk3, "clk3.wav")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_KeyClickKept, mar, "mar.wav")->Unit(benchmark::kMicrosecond);

// The same request without a kept copy: the channel stopped, the last
// sound freed, the file read, decoded and converted to the device's format.
void BM_KeyClickDecodedEachTime(benchmark::State& state, const char* name) {
  const std::string path = DemoSound(name);
  if (!QFile::exists(QString::fromStdString(path))) return state.SkipWithError("set KV_SOURCE_DIR");
  QuietDriver();
  kv::SdlAudio audio;  // opens the device as the game does
  if (!audio.HasDevice()) return state.SkipWithError("no audio device");
  Mix_Chunk* playing = nullptr;
  for (auto _ : state) {
    Mix_HaltChannel(0);
    if (playing) Mix_FreeChunk(playing);
    playing = Mix_LoadWAV(path.c_str());
    Mix_PlayChannel(0, playing, 0);
  }
  Mix_HaltChannel(0);
  if (playing) Mix_FreeChunk(playing);
}
BENCHMARK_CAPTURE(BM_KeyClickDecodedEachTime, clk3, "clk3.wav")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_KeyClickDecodedEachTime, mar, "mar.wav")->Unit(benchmark::kMicrosecond);

// The whole way from a key pressed in the command line to its click started:
// the game's key handling, the sound's name found in the game folder, the
// sound system's request. Against the same key with a sound system that
// reads and decodes the WAV at every request.
class DecodingAudio : public kv::Audio {
 public:
  explicit DecodingAudio(kv::SdlAudio& device) { device.HasDevice(); }  // opens the mixer
  ~DecodingAudio() override {
    Mix_HaltChannel(0);
    if (playing_) Mix_FreeChunk(playing_);
  }
  bool PlaySound(const std::string& path, kv::SoundMode) override {
    Mix_HaltChannel(0);
    if (playing_) Mix_FreeChunk(playing_);
    playing_ = Mix_LoadWAV(path.c_str());
    return playing_ && Mix_PlayChannel(0, playing_, 0) >= 0;
  }

 private:
  Mix_Chunk* playing_ = nullptr;
};

void BM_KeyPressToClick(benchmark::State& state, bool kept) {
  if (!QFile::exists(QString::fromStdString(DemoSound("clk3.wav"))))
    return state.SkipWithError("set KV_SOURCE_DIR");
  QuietDriver();
  kv::Game g;
  g.SetProgramPath(DemoSound("kelvoria"));
  kv::SdlAudio device;
  DecodingAudio decoding(device);
  kv::Services sv;
  sv.audio = kept ? static_cast<kv::Audio*>(&device) : &decoding;
  int alerts = 0;
  struct CountingDesktop : kv::Desktop {
    int& n;
    explicit CountingDesktop(int& count) : n(count) {}
    void Beep() override { ++n; }
  } desktop(alerts);
  sv.desktop = &desktop;
  g.Use(sv);
  kv::InputKeyDown(g);
  for (auto _ : state) kv::InputKeyDown(g);
  if (alerts) state.SkipWithError("the click did not play");
}
BENCHMARK_CAPTURE(BM_KeyPressToClick, kept, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_KeyPressToClick, decodedEachTime, false)->Unit(benchmark::kMicrosecond);

}  // namespace
