// Music and sounds: the script commands, the opening music and the clicks.
#include "world/sound.h"

#include "engine/errors.h"
#include "engine/strings.h"
#include "world/game.h"

namespace kv {

namespace {

// Games were written for a player that kept a sound name in 80 characters:
// a longer name in a script stands for its first 79.
constexpr size_t kSoundNameLength = 79;

bool MusicOn(const Game& g) { return g.shell.settings.music; }
bool SoundOn(const Game& g) { return g.shell.settings.sound; }

// "playmusica" / "play" FILE
void PlayMusicCommand(Call& c) { PlayMusicFile(G(c), c.A(1)); }

// "volume=" LEVEL: a text that is no number is 0, silence.
void VolumeCommand(Call& c) { SetVolume(G(c), c.IntOr(1, 0)); }

// "playsnd" FILE[,MODE]: no mode plays once, "off" once and waits, "on"
// repeats until the next sound request, "stop" ends the sound that plays.
// Any other mode plays nothing; the arguments are not trimmed, so a blank
// before the mode is another mode.
void PlaySndCommand(Call& c) {
  Game& g = G(c);
  const std::string& name = c.A(1);
  if (name.empty()) return;
  const std::string& mode = c.A(2);
  if (mode.empty())
    PlaySoundNamed(g, name, SoundMode::Once);
  else if (mode == "off")
    PlaySoundNamed(g, name, SoundMode::Wait);
  else if (mode == "on")
    PlaySoundNamed(g, name, SoundMode::Loop);
  else if (mode == "stop" && SoundOn(g))
    g.audio()->StopSound();
  g.DeliverPendingEvents();
}

const Command kSoundCommands[] = {
    {"playmusica", PlayMusicCommand, {Arg::Music("file")}, "Plays a music file once."},
    {"play", PlayMusicCommand, {Arg::Music("file")}, "The same as playmusica."},
    {"volume=", VolumeCommand, {Arg::Number("level").Or("0")}, "The volume of the music."},
    {"playsnd",
     PlaySndCommand,
     {Arg::Sound("file"), Arg::Keyword("mode", "off|on|stop").Optional()},
     "Plays a sound: once, once and waits (off), again and again (on); stop ends it."},
};

}  // namespace

void PlayMusicFile(Game& g, const std::string& name) {
  if (!MusicOn(g)) return;
  Audio& audio = *g.audio();
  if (audio.PlayMusic(g.GameFile(name))) return;
  // The player sees the file as the game names it, not where it lies.
  const std::string why = audio.MusicError();
  if (why.empty()) FailOpen(name);
  throw EngineError(ReplaceAll(why, g.s.gameFolder, ""));
}

void SetVolume(Game& g, int level) {
  if (MusicOn(g)) g.audio()->SetMusicVolume(level);
}

void PlaySoundNamed(Game& g, const std::string& name, SoundMode mode) {
  if (name.empty() || !SoundOn(g)) return;
  // Sound names used to be found in the working folder, which was the
  // program folder; a program started from anywhere looks in the game folder.
  const std::string cut = name.substr(0, kSoundNameLength);
  if (!g.audio()->PlaySound(g.GameFile(cut), mode)) g.desktop()->Beep();
}

void Game::PlaySoundFile(const std::string& name) { PlaySoundNamed(*this, name, SoundMode::Once); }

void WindowActivated(Game& g) {
  // Once per run: the desktop activates the window again whenever the
  // player comes back to it from another program.
  if (g.shell.activated) return;
  g.shell.activated = true;
  PlayMusicFile(g, "kelvoria.mp3");
}

void ButtonPressClick(Game& g) { g.PlaySoundFile("clk0a.wav"); }
void ButtonReleaseClick(Game& g) { g.PlaySoundFile("clk0b.wav"); }

void RegisterSoundCommands(Dispatch& d) { d.Register(kSoundCommands); }

}  // namespace kv
