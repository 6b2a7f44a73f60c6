// The player's sound: what the game asked of the sound system, and the
// window's activation that starts the opening music.
#include <cstdlib>

#include "tools/kvtool/player.h"
#include "tools/kvtool/player_audio.h"
#include "world/sound.h"

namespace kv {

PlayerAudio::PlayerAudio(Game& game) : game_(game) {
  // Read when the first request opens the device.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  real_.SetDebugLog([&game](const std::string& line) { game.DebugLog(line); });
}

Lines PlayerAudio::Take() {
  Lines taken;
  taken.swap(log_);
  return taken;
}

std::string PlayerAudio::Name(const std::string& path) const {
  const std::string folder = game_.s.gameFolder;
  return path.rfind(folder, 0) == 0 ? path.substr(folder.size()) : path;
}

// Each request is noted before it is carried out, so its failure (the run's
// error, the alert) comes after it.
bool PlayerAudio::PlayMusic(const std::string& path) {
  Note("music " + Name(path));
  return real_.PlayMusic(path);
}

void PlayerAudio::SetMusicVolume(int level) {
  Note("volume " + std::to_string(level));
  real_.SetMusicVolume(level);
}

bool PlayerAudio::PlaySound(const std::string& path, SoundMode mode) {
  const char* how = mode == SoundMode::Wait ? "wait" : mode == SoundMode::Loop ? "loop" : "once";
  Note("sound " + Name(path) + " " + how);
  return real_.PlaySound(path, mode);
}

void PlayerAudio::StopSound() {
  Note("stop");
  real_.StopSound();
}

namespace {

void StepAudio(Player& p, const std::string&, const std::string&) {
  const Lines requests = p.audio->Take();
  if (requests.empty()) p.Print("audio: none");
  for (const std::string& r : requests) p.Print("audio: " + Escaped(r));
}

void StepActivate(Player& p, const std::string&, const std::string&) {
  p.game.Act([&p] { WindowActivated(p.game); });
}

const StepEntry kAudioSteps[] = {
    {"audio", StepAudio},
    {"activate", StepActivate},
};

}  // namespace

StepTable AudioSteps() { return kAudioSteps; }

}  // namespace kv
