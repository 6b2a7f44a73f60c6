#include "media/sdl_audio.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <unordered_map>

namespace kv {

namespace {

// Every sound plays on this one channel: starting a sound there stops the
// one before it.
constexpr int kChannel = 0;

// 1024 frames at 44.1 kHz: about 23 ms from a key press to its click.
constexpr int kFrequency = 44100;
constexpr int kFrames = 1024;

int MixerVolume(int level) {
  if (level <= 0) return 0;
  if (level >= 1000) return MIX_MAX_VOLUME;
  return (level * MIX_MAX_VOLUME + 500) / 1000;
}

bool RegularFile(const std::string& path, struct stat* st) {
  return stat(path.c_str(), st) == 0 && S_ISREG(st->st_mode);
}

bool Same(const timespec& a, const timespec& b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

bool ReadableFile(const std::string& path) {
  struct stat st;
  return RegularFile(path, &st) && access(path.c_str(), R_OK) == 0;
}

// Opens SDL's audio with whatever driver SDL picks (or the hint names).
bool OpenMixer() {
  // SDL's audio brings its event queue, which would otherwise catch SIGINT
  // and SIGTERM for a quit event that this program never reads.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  if (Mix_OpenAudio(kFrequency, AUDIO_S16SYS, 2, kFrames) != 0) {
    const std::string why = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    SDL_SetError("%s", why.c_str());
    return false;
  }
  // MP3 and OGG decoders are loaded now rather than at the first music.
  Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
  Mix_AllocateChannels(1);
  return true;
}

}  // namespace

struct SdlAudio::State {
  enum class Device { NotOpened, Real, Silent, None };
  Device device = Device::NotOpened;
  std::string silentDriver;

  Mix_Music* music = nullptr;
  std::string musicError;

  // A decoded sound with the file's size and times when it was read: the
  // modification time for new contents, the change time for a file whose
  // permissions changed or whose time was set back. A file that did not
  // decode is kept as a null chunk, so a broken key click is not decoded
  // again at every key.
  struct Kept {
    off_t size = 0;
    timespec mtime{}, ctime{};
    Mix_Chunk* chunk = nullptr;
  };
  std::unordered_map<std::string, Kept> sounds;

  int bytesPerSecond = kFrequency * 4;

  bool Mixing() const { return device == Device::Real || device == Device::Silent; }

  void CloseMusic() {
    if (!music) return;
    Mix_HaltMusic();
    Mix_FreeMusic(music);
    music = nullptr;
  }

  void Forget(const std::string& path) {
    auto it = sounds.find(path);
    if (it == sounds.end()) return;
    if (it->second.chunk) Mix_FreeChunk(it->second.chunk);
    sounds.erase(it);
  }

  // The decoded sound of a file, decoded again when the file changed; null
  // when it is missing or cannot be decoded. The channel must be halted.
  Mix_Chunk* Decoded(const std::string& path) {
    // One system call per request: a file that cannot be read fails to
    // decode, and is kept as such until it changes.
    struct stat st;
    if (!RegularFile(path, &st)) {
      Forget(path);
      return nullptr;
    }
    auto it = sounds.find(path);
    if (it != sounds.end()) {
      const Kept& k = it->second;
      if (k.size == st.st_size && Same(k.mtime, st.st_mtim) && Same(k.ctime, st.st_ctim))
        return k.chunk;
      Forget(path);
    }
    // Stamped before decoding: a file rewritten meanwhile is read again next time.
    Kept k{st.st_size, st.st_mtim, st.st_ctim, Mix_LoadWAV(path.c_str())};
    sounds.emplace(path, k);
    return k.chunk;
  }

  // Waits until the channel is quiet; bounded by the sound's length and a
  // second more, so a stalled device cannot hold the game for ever.
  void WaitForEnd(const Mix_Chunk* chunk) {
    const Uint64 limit = static_cast<Uint64>(chunk->alen) * 1000 / bytesPerSecond + 1000;
    const Uint64 start = SDL_GetTicks64();
    while (Mix_Playing(kChannel) && SDL_GetTicks64() - start < limit) SDL_Delay(2);
    Mix_HaltChannel(kChannel);
  }
};

SdlAudio::SdlAudio(std::string silentDriver) : s_(std::make_unique<State>()) {
  s_->silentDriver = std::move(silentDriver);
}

SdlAudio::~SdlAudio() {
  if (!s_->Mixing()) return;
  Mix_HaltChannel(-1);
  for (auto& [path, k] : s_->sounds)
    if (k.chunk) Mix_FreeChunk(k.chunk);
  s_->CloseMusic();
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::Open() {
  if (s_->device != State::Device::NotOpened) return;
  if (OpenMixer()) {
    s_->device = State::Device::Real;
  } else {
    const std::string why = SDL_GetError();
    s_->device = State::Device::None;
    if (!s_->silentDriver.empty()) {
      SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, s_->silentDriver.c_str(), SDL_HINT_OVERRIDE);
      if (OpenMixer()) s_->device = State::Device::Silent;
      SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    }
    // One line for the whole run, never one per sound.
    DebugLog("Sem dispositivo de som (" + why + "): o jogo segue em sil\xEAncio");
  }
  if (!s_->Mixing()) return;
  int frequency = kFrequency, channels = 2;
  Uint16 format = AUDIO_S16SYS;
  Mix_QuerySpec(&frequency, &format, &channels);
  s_->bytesPerSecond = std::max(1, frequency * channels * (SDL_AUDIO_BITSIZE(format) / 8));
}

bool SdlAudio::HasDevice() {
  Open();
  return s_->device == State::Device::Real;
}

bool SdlAudio::PlayMusic(const std::string& path) {
  Open();
  s_->CloseMusic();
  s_->musicError.clear();
  if (!s_->Mixing()) {
    if (ReadableFile(path)) return true;
    s_->musicError = "Couldn't open '" + path + "'";
    return false;
  }
  s_->music = Mix_LoadMUS(path.c_str());
  if (!s_->music) {
    s_->musicError = Mix_GetError();
    // Name the file when SDL's reason does not ("Unrecognized audio format").
    if (s_->musicError.find(path) == std::string::npos)
      s_->musicError = path + ": " + s_->musicError;
    return false;
  }
  // The level belongs to the music opened: a new one starts at the normal level.
  Mix_VolumeMusic(MIX_MAX_VOLUME);
  Mix_PlayMusic(s_->music, 1);
  return true;
}

std::string SdlAudio::MusicError() const { return s_->musicError; }

void SdlAudio::SetMusicVolume(int level) {
  if (s_->Mixing()) Mix_VolumeMusic(MixerVolume(level));
}

bool SdlAudio::PlaySound(const std::string& path, SoundMode mode) {
  Open();
  if (!s_->Mixing()) return ReadableFile(path);
  // Any request stops the sound that plays, even one that then fails.
  Mix_HaltChannel(kChannel);
  Mix_Chunk* chunk = s_->Decoded(path);
  if (!chunk) return false;
  Mix_PlayChannel(kChannel, chunk, mode == SoundMode::Loop ? -1 : 0);
  if (mode == SoundMode::Wait) s_->WaitForEnd(chunk);
  return true;
}

void SdlAudio::StopSound() {
  if (s_->Mixing()) Mix_HaltChannel(kChannel);
}

}  // namespace kv

kv::Audio* kvMakeSdlAudio() { return new kv::SdlAudio(); }
