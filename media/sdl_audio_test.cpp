// The SDL_mixer sound system, on SDL's dummy driver (which plays in real time
// into nothing), watched through SDL_mixer's own state: what music plays, at
// which level, which decoded sound the channel holds.
#include "media/sdl_audio.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <chrono>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/scratch_folder.h"
#include "media/test_wav.h"

namespace kv {
namespace {

using namespace std::chrono_literals;

// Each test gets its own folder and player. Members are destroyed in reverse order, so the player
// closes SDL before the folder goes. The player opens SDL only at its first request, so a test
// that drives another SdlAudio leaves this one closed.
class SoundFiles : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(dir.path().empty()); }
  std::string Path(const std::string& name) const { return dir / name; }
  std::string Write(const std::string& name, const std::string& bytes) {
    // The temporary stream is flushed and closed at the end of this statement, so the whole file
    // is on disk before the path reaches the player.
    std::ofstream(Path(name), std::ios::binary | std::ios::trunc) << bytes;
    return Path(name);
  }
  std::string Tone(const std::string& name, double seconds, double hz = 440) {
    return Write(name, testing::ToneWav(seconds, hz));
  }
  // The file's modification time set to `mtime` and whole seconds more.
  void SetTime(const std::string& path, timespec mtime, int seconds) {
    // utimensat sets access and modification time from this pair, and the system stamps the change
    // time with the current time, which the player's kept-sound check also compares.
    mtime.tv_sec += seconds;
    const timespec times[2] = {mtime, mtime};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
  }
  // The file's modification time moved by whole seconds.
  void Touch(const std::string& path, int seconds) {
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    SetTime(path, st.st_mtim, seconds);
  }

  testing::ScratchFolder dir;
  SdlAudio audio;
};

// --- Music ---------------------------------------------------------------------

using Music = SoundFiles;

TEST_F(Music, AnotherMusicReplacesTheOneThatPlaysAndStartsAtItsBeginning) {
  const std::string three = Tone("tres.wav", 3), two = Tone("duas.wav", 2);
  ASSERT_TRUE(audio.PlayMusic(three));
  EXPECT_TRUE(Mix_PlayingMusic());
  EXPECT_NEAR(Mix_MusicDuration(nullptr), 3.0, 0.05);

  ASSERT_TRUE(audio.PlayMusic(two));
  EXPECT_TRUE(Mix_PlayingMusic());
  EXPECT_NEAR(Mix_MusicDuration(nullptr), 2.0, 0.05);

  // The same file again starts over rather than going on.
  std::this_thread::sleep_for(1s);
  // A second into the two-second tone the position is past 0.5 s, so a position under 0.5 after
  // reopening shows that it started over.
  ASSERT_GT(Mix_GetMusicPosition(nullptr), 0.5);
  ASSERT_TRUE(audio.PlayMusic(two));
  EXPECT_LT(Mix_GetMusicPosition(nullptr), 0.5);
}

TEST_F(Music, PlaysOnceAndStops) {
  // PlayMusic asks SDL_mixer for a single pass, so a 0.2 s tone has long ended 900 ms later.
  ASSERT_TRUE(audio.PlayMusic(Tone("curta.wav", 0.2)));
  std::this_thread::sleep_for(900ms);
  EXPECT_FALSE(Mix_PlayingMusic());
}

TEST_F(Music, LevelMapsOntoTheMixersScale) {
  ASSERT_TRUE(audio.PlayMusic(Tone("musica.wav", 3)));
  // MixerVolume rounds level × 128 / 1000 to the nearest value: 500 gives 64500/1000 = 64, 250
  // gives 32500/1000 = 32, 1 gives 628/1000 = 0, and 999 gives 128372/1000 = 128. The range checks
  // come first, so INT_MAX never reaches the multiplication and INT_MIN is silence.
  const struct {
    int level, mixer;
  } cases[] = {
      {1000, MIX_MAX_VOLUME},
      {0, 0},
      {500, 64},
      {250, 32},
      {1, 0},
      {999, 128},
      {1001, 128},
      {5000, 128},
      {INT_MAX, 128},
      {-1, 0},
      {INT_MIN, 0},
  };
  for (const auto& c : cases) {
    audio.SetMusicVolume(c.level);
    EXPECT_EQ(Mix_VolumeMusic(-1), c.mixer) << "level " << c.level;
  }
}

TEST_F(Music, SilencedMusicIsFollowedByOneAtTheNormalLevel) {
  const std::string music = Tone("musica.wav", 3);
  ASSERT_TRUE(audio.PlayMusic(music));
  audio.SetMusicVolume(0);
  ASSERT_EQ(Mix_VolumeMusic(-1), 0);
  ASSERT_TRUE(audio.PlayMusic(Tone("outra.wav", 2)));
  // PlayMusic sets the level back to MIX_MAX_VOLUME before it plays, whatever SetMusicVolume left.
  EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME);
  // Also when the same music is opened again.
  audio.SetMusicVolume(300);
  ASSERT_TRUE(audio.PlayMusic(music));
  EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME);
}

TEST_F(Music, FileThatCannotBeOpenedFailsWithItsNameAndLeavesNoMusic) {
  const struct {
    const char* what;
    std::string path;
  } cases[] = {
      {"missing", Path("falta.mp3")},
      {"not a sound", Write("texto.mp3", "isto n\xE3o \xE9 m\xFAsica\r\n")},
      {"empty", Write("vazia.wav", "")},
      {"cut short", Write("cortada.wav", testing::ToneWav(1, 440).substr(0, 30))},
      {"a folder", dir.path()},
  };
  for (const auto& c : cases) {
    // A good music plays first each time, so the test can see that the failing open closes it.
    ASSERT_TRUE(audio.PlayMusic(Tone("boa.wav", 3))) << c.what;
    EXPECT_FALSE(audio.PlayMusic(c.path)) << c.what;
    // The path appears either in SDL_mixer's own message or in the prefix the player adds when
    // that message lacks it.
    EXPECT_NE(audio.MusicError().find(c.path), std::string::npos)
        << c.what << ": " << audio.MusicError();
    EXPECT_FALSE(Mix_PlayingMusic()) << c.what;
  }
  // A good file afterwards plays and clears the error.
  EXPECT_TRUE(audio.PlayMusic(Tone("boa.wav", 3)));
  EXPECT_EQ(audio.MusicError(), "");
}

// --- Sounds --------------------------------------------------------------------

using Sounds = SoundFiles;

TEST_F(Sounds, NextSoundStopsARepeatingOne) {
  const std::string sea = Tone("mar.wav", 0.1, 200), click = Tone("clk3.wav", 0.15, 1400);
  ASSERT_TRUE(audio.PlaySound(sea, SoundMode::Loop));
  Mix_Chunk* seaChunk = Mix_GetChunk(0);
  std::this_thread::sleep_for(400ms);  // four times its length: it repeats
  ASSERT_TRUE(Mix_Playing(0));
  ASSERT_EQ(Mix_GetChunk(0), seaChunk);

  ASSERT_TRUE(audio.PlaySound(click, SoundMode::Once));
  // The player halted the sea before starting the click on its one channel, so the channel now
  // holds the click's chunk.
  EXPECT_NE(Mix_GetChunk(0), seaChunk);
  EXPECT_EQ(Mix_Playing(-1), 1);  // one sound at a time: the click alone
  std::this_thread::sleep_for(500ms);
  EXPECT_EQ(Mix_Playing(-1), 0);  // and the sea does not come back after it
}

TEST_F(Sounds, AnyRequestStopsTheRepeatingSound) {
  const std::string sea = Tone("mar.wav", 0.1, 200);
  const struct {
    const char* what;
    std::function<void()> request;
  } cases[] = {
      {"missing sound", [&] { EXPECT_FALSE(audio.PlaySound(Path("falta.wav"), SoundMode::Once)); }},
      {"broken sound",
       [&] { EXPECT_FALSE(audio.PlaySound(Write("ruim.wav", "RIFF"), SoundMode::Loop)); }},
      {"stop", [&] { audio.StopSound(); }},
  };
  // Each case restarts the loop and then checks that the request, failing or not, left no channel
  // playing. The player halts the channel before it looks at the file.
  for (const auto& c : cases) {
    ASSERT_TRUE(audio.PlaySound(sea, SoundMode::Loop)) << c.what;
    c.request();
    EXPECT_EQ(Mix_Playing(-1), 0) << c.what;
  }
}

TEST_F(Sounds, WaitReturnsWhenTheSoundHasEndedOnceDoesNot) {
  const std::string bell = Tone("sino.wav", 0.4, 660);
  const auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(audio.PlaySound(bell, SoundMode::Wait));
  // At 44100 Hz stereo 16-bit the 0.4 s bell is 70560 bytes, so WaitForEnd waits at most 400 ms
  // plus a second. The 350 ms lower bound leaves 50 ms of slack.
  EXPECT_GE(std::chrono::steady_clock::now() - start, 350ms);
  EXPECT_FALSE(Mix_Playing(0));

  ASSERT_TRUE(audio.PlaySound(bell, SoundMode::Once));
  EXPECT_TRUE(Mix_Playing(0));
  std::this_thread::sleep_for(700ms);
  EXPECT_FALSE(Mix_Playing(0));  // once, not repeated
}

TEST_F(Sounds, DecodedSoundIsKeptUntilTheFileChanges) {
  const std::string click = Tone("clk.wav", 0.5, 1000);
  // Loop keeps the chunk on the channel, so Mix_GetChunk shows which decoded copy the player used.
  ASSERT_TRUE(audio.PlaySound(click, SoundMode::Loop));
  Mix_Chunk* kept = Mix_GetChunk(0);
  const Uint32 halfSecond = kept->alen;
  ASSERT_TRUE(audio.PlaySound(click, SoundMode::Loop));
  EXPECT_EQ(Mix_GetChunk(0), kept) << "decoded again though the file did not change";

  // A longer file: a new size.
  Tone("clk.wav", 1.0, 1000);
  ASSERT_TRUE(audio.PlaySound(click, SoundMode::Loop));
  EXPECT_NEAR(Mix_GetChunk(0)->alen, 2.0 * halfSecond, 16.0);

  // Other tones of the same length, the size unchanged: the time tells,
  // also when the file comes back with the old modification time (a copy
  // that keeps its times, a backup put back).
  auto firstBytes = [] {
    // The first 4000 decoded bytes differ between tones of different pitch, which tells a new
    // decode from the kept one.
    return std::vector<Uint8>(Mix_GetChunk(0)->abuf, Mix_GetChunk(0)->abuf + 4000);
  };
  const struct {
    const char* how;
    double hz;
    int seconds;
  } changes[] = {
      {"a later time", 300, 5},
      {"the old time", 500, 0},
  };
  for (const auto& c : changes) {
    const std::vector<Uint8> before = firstBytes();
    struct stat old;
    ASSERT_EQ(stat(click.c_str(), &old), 0);
    Tone("clk.wav", 1.0, c.hz);
    // With 0 seconds the old modification time is put back and the size is unchanged. Only the
    // change time differs from what was kept, because the write and utimensat both stamp it with
    // the current time.
    SetTime(click, old.st_mtim, c.seconds);
    ASSERT_TRUE(audio.PlaySound(click, SoundMode::Loop));
    EXPECT_NE(before, firstBytes()) << "the old sound plays after the file changed, with " << c.how;
  }
}

TEST_F(Sounds, FileThatCannotBeDecodedFailsUntilItIsReplaced) {
  const struct {
    const char* what;
    std::string bytes;
  } broken[] = {
      {"text", "isto n\xE3o \xE9 som\r\n"},
      {"empty", ""},
      {"header only", testing::ToneWav(1, 440).substr(0, 44 - 8)},
  };
  for (const auto& b : broken) {
    const std::string path = Write("som.wav", testing::ToneWav(0.3, 440));
    ASSERT_TRUE(audio.PlaySound(path, SoundMode::Once)) << b.what;
    // A good sound that became broken is not played from the kept copy.
    Write("som.wav", b.bytes);
    Touch(path, 10);
    EXPECT_FALSE(audio.PlaySound(path, SoundMode::Once)) << b.what;
    // The failure was kept as a null chunk under this file's stamp, so the second request fails
    // from that without decoding.
    EXPECT_FALSE(audio.PlaySound(path, SoundMode::Once)) << b.what << ", asked again";
    EXPECT_FALSE(Mix_Playing(0)) << b.what;
    // Mended, it plays again.
    Write("som.wav", testing::ToneWav(0.3, 440));
    // Another 20 s on top of the time already moved gives the mended file a stamp unlike the
    // broken one's.
    Touch(path, 20);
    EXPECT_TRUE(audio.PlaySound(path, SoundMode::Once)) << b.what;
  }
}

TEST_F(Sounds, MissingOrRemovedFileFails) {
  EXPECT_FALSE(audio.PlaySound(Path("falta.wav"), SoundMode::Once));
  EXPECT_FALSE(audio.PlaySound("", SoundMode::Once));
  EXPECT_FALSE(audio.PlaySound(dir.path(), SoundMode::Once));
  const std::string path = Tone("some.wav", 0.3);
  ASSERT_TRUE(audio.PlaySound(path, SoundMode::Once));
  ASSERT_EQ(std::remove(path.c_str()), 0);
  // After the removal stat fails, so the kept chunk is forgotten and freed instead of played.
  EXPECT_FALSE(audio.PlaySound(path, SoundMode::Once)) << "played from the kept copy";
}

TEST_F(Sounds, SoundAndMusicPlayTogether) {
  ASSERT_TRUE(audio.PlayMusic(Tone("musica.wav", 3)));
  ASSERT_TRUE(audio.PlaySound(Tone("mar.wav", 0.2), SoundMode::Loop));
  EXPECT_TRUE(Mix_PlayingMusic());
  audio.SetMusicVolume(0);
  EXPECT_TRUE(Mix_Playing(0));
  // SetMusicVolume changes only the music level; the channel and master levels stay at
  // MIX_MAX_VOLUME.
  EXPECT_EQ(Mix_Volume(0, -1), MIX_MAX_VOLUME) << "the music's level changed the sound's";
  EXPECT_EQ(Mix_MasterVolume(-1), MIX_MAX_VOLUME) << "the music's level changed every level";
}

// --- Without an audio device ------------------------------------------------------

// SDL asked for a driver that does not exist: no device opens.
class NoDevice : public SoundFiles {
 protected:
  void SetUp() override {
    SoundFiles::SetUp();
    const char* was = getenv("SDL_AUDIODRIVER");
    // When TearDown restores the variable, an empty value is treated as unset.
    saved = was ? was : "";
    // The override-priority hint the player sets for its silent driver outranks this variable, so
    // only the first open fails.
    setenv("SDL_AUDIODRIVER", "sem-placa-de-som", 1);
  }
  void TearDown() override {
    if (saved.empty())
      unsetenv("SDL_AUDIODRIVER");
    else
      setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
  }
  std::string saved;
};

TEST_F(NoDevice, GamePlaysOnInSilenceWithOneDebugLine) {
  // The silent driver takes over, and when that fails too only the files are
  // checked: either way requests succeed and fail as they would with sound.
  for (const char* silent : {"dummy", ""}) {
    SCOPED_TRACE(std::string("silent driver \"") + silent + "\"");
    std::vector<std::string> log;
    // The fixture's player is never asked anything here, so this one is the only SdlAudio that
    // opens SDL.
    SdlAudio quiet(silent);
    quiet.SetDebugLog([&log](const std::string& line) { log.push_back(line); });
    const std::string music = Tone("musica.wav", 1), sound = Tone("som.wav", 0.2);

    EXPECT_TRUE(quiet.PlayMusic(music));
    quiet.SetMusicVolume(500);
    EXPECT_FALSE(quiet.PlayMusic(Path("falta.mp3")));
    EXPECT_NE(quiet.MusicError().find("falta.mp3"), std::string::npos);
    // With "dummy", Wait plays the 0.2 s sound out in real time; without a mixer it returns right
    // after the file check.
    for (SoundMode mode : {SoundMode::Once, SoundMode::Wait, SoundMode::Loop})
      EXPECT_TRUE(quiet.PlaySound(sound, mode));
    EXPECT_FALSE(quiet.PlaySound(Path("falta.wav"), SoundMode::Once));
    quiet.StopSound();
    EXPECT_FALSE(quiet.HasDevice());

    // Open leaves the not-opened state on its first call, so later requests never log again.
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].rfind("Sem dispositivo de som (", 0), 0u) << log[0];
  }
}

TEST_F(NoDevice, SilentDriverStillFindsBrokenFiles) {
  SdlAudio quiet;
  EXPECT_FALSE(quiet.PlayMusic(Write("ruim.mp3", "nada")));
  EXPECT_FALSE(quiet.PlaySound(Write("ruim.wav", "nada"), SoundMode::Once));
}

// --- The program around it --------------------------------------------------------

TEST(SdlAudioProgram, OpeningTheDeviceLeavesTheProgramsSignalsAlone) {
  for (int sig : {SIGINT, SIGTERM}) {
    struct sigaction sa;
    ASSERT_EQ(sigaction(sig, nullptr, &sa), 0);
    // This is checked first, so a failure after opening can only come from opening the device.
    ASSERT_EQ(sa.sa_handler, SIG_DFL) << "the test program set its own handler";
  }
  SdlAudio audio;
  // Before it starts SDL's audio, OpenMixer sets SDL's hint against installing signal handlers.
  ASSERT_TRUE(audio.HasDevice());
  for (int sig : {SIGINT, SIGTERM}) {
    struct sigaction sa;
    ASSERT_EQ(sigaction(sig, nullptr, &sa), 0);
    EXPECT_EQ(sa.sa_handler, SIG_DFL) << "signal " << sig << " would no longer end the program";
  }
}

TEST(SdlAudioProgram, NothingIsOpenedBeforeTheFirstRequest) {
  {
    SdlAudio audio;
    EXPECT_FALSE(SDL_WasInit(SDL_INIT_AUDIO));
    // StopSound and SetMusicVolume act only on a mixer that is already open and never open one
    // themselves; HasDevice does.
    audio.StopSound();
    audio.SetMusicVolume(100);
    EXPECT_FALSE(SDL_WasInit(SDL_INIT_AUDIO));
    EXPECT_TRUE(audio.HasDevice());
    EXPECT_TRUE(SDL_WasInit(SDL_INIT_AUDIO));
  }
  EXPECT_FALSE(SDL_WasInit(SDL_INIT_AUDIO)) << "the device stays open after the player is gone";
}

}  // namespace
}  // namespace kv
