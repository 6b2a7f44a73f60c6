// Music and sounds of the game's scripts, clicks and settings, played by the
// real SDL_mixer sound system on SDL's dummy driver: the requests are
// traced in order with the desktop's alerts and errors, and SDL_mixer's own
// state shows what actually plays.
#include "world/sound.h"

#include <SDL2/SDL_mixer.h>

#include <QFile>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <thread>

#include "engine/linefile.h"
#include "media/sdl_audio.h"
#include "media/test_wav.h"
#include "world/game_fixture.h"
#include "world/parser.h"

namespace kv {
namespace {

using namespace std::chrono_literals;

// Traces every request into the fixture's trace (with the alerts and
// errors of the desktop), then hands it to the real sound system.
class TracedAudio : public Audio {
 public:
  TracedAudio(RecordingServices& rec, Audio& real) : rec_(rec), real_(real) {}
  bool PlayMusic(const std::string& path) override {
    rec_.trace.push_back("music " + Name(path));
    return real_.PlayMusic(path);
  }
  std::string MusicError() const override { return real_.MusicError(); }
  void SetMusicVolume(int level) override {
    rec_.trace.push_back("volume " + std::to_string(level));
    real_.SetMusicVolume(level);
  }
  bool PlaySound(const std::string& path, SoundMode mode) override {
    static const char* kModes[] = {"once", "wait", "loop"};
    rec_.trace.push_back("sound " + Name(path) + " " + kModes[static_cast<int>(mode)]);
    return real_.PlaySound(path, mode);
  }
  void StopSound() override {
    rec_.trace.push_back("stop");
    real_.StopSound();
  }

 private:
  std::string Name(const std::string& path) const {
    const std::string& folder = rec_.folder;
    return path.rfind(folder, 0) == 0 ? path.substr(folder.size()) : path;
  }
  RecordingServices& rec_;
  Audio& real_;
};

class SoundTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    Services sv;
    sv.view = &rec;
    sv.desktop = &rec;
    sv.audio = &traced;
    g.Use(sv);
    Write("mar.wav", testing::ToneWav(0.15, 200));
    Write("clk3.wav", testing::ToneWav(0.05, 1400));
    Write("sino.wav", testing::ToneWav(0.4, 660));
    Write("musica.wav", testing::ToneWav(3));
    Write("outra.wav", testing::ToneWav(2));
  }
  void Write(const std::string& name, const std::string& bytes) { SaveBytes(Path(name), bytes); }
  // The trace since the last call.
  Lines Trace() {
    Lines t;
    t.swap(rec.trace);
    return t;
  }

  SdlAudio real;
  TracedAudio traced{rec, real};
};

// --- playsnd -------------------------------------------------------------------

TEST_F(SoundTest, PlaysndModes) {
  const struct {
    const char* line;
    Lines trace;
  } cases[] = {
      {"playsnd sino.wav", {"sound sino.wav once"}},
      {"playsnd sino.wav,off", {"sound sino.wav wait"}},
      {"playsnd sino.wav,on", {"sound sino.wav loop"}},
      {"playsnd sino.wav,stop", {"stop"}},
      // The arguments are not trimmed: " on" is no mode, nor is "ON".
      {"playsnd sino.wav, on", {}},
      {"playsnd sino.wav,ON", {}},
      {"playsnd sino.wav,nunca", {}},
      // An empty name plays nothing whatever the mode.
      {"playsnd", {}},
      {"playsnd ,on", {}},
      {"playsnd ,off", {}},
  };
  for (const auto& c : cases) {
    RunLines({c.line});
    EXPECT_EQ(Trace(), c.trace) << c.line;
    EXPECT_TRUE(g.reportedErrors.empty()) << c.line;
    real.StopSound();
  }
}

TEST_F(SoundTest, WaitHoldsTheScriptUntilTheSoundHasEnded) {
  auto start = std::chrono::steady_clock::now();
  RunLines({"playsnd sino.wav,off"});
  EXPECT_GE(std::chrono::steady_clock::now() - start, 350ms);
  EXPECT_FALSE(Mix_Playing(0));

  start = std::chrono::steady_clock::now();
  RunLines({"playsnd sino.wav"});
  EXPECT_LT(std::chrono::steady_clock::now() - start, 300ms);
  EXPECT_TRUE(Mix_Playing(0));
}

TEST_F(SoundTest, RepeatingSoundPlaysUntilTheNextKeyClick) {
  RunLines({"playsnd mar.wav,on"});
  Mix_Chunk* sea = Mix_GetChunk(0);
  std::this_thread::sleep_for(500ms);  // over three times its length
  ASSERT_TRUE(Mix_Playing(0));
  ASSERT_EQ(Mix_GetChunk(0), sea);

  // A request that plays nothing leaves it alone.
  RunLines({"playsnd clk3.wav, on", "playsnd ,on"});
  EXPECT_TRUE(Mix_Playing(0));
  EXPECT_EQ(Mix_GetChunk(0), sea);

  // A key pressed in the command line: its click takes the one channel.
  g.Act([this] { InputKeyDown(g); });
  EXPECT_NE(Mix_GetChunk(0), sea);
  std::this_thread::sleep_for(300ms);
  EXPECT_FALSE(Mix_Playing(0)) << "the sea came back after the click";
  EXPECT_EQ(Trace(), (Lines{"sound mar.wav loop", "sound clk3.wav once"}));
}

TEST_F(SoundTest, SoundThatCannotBePlayedGivesTheAlert) {
  Write("ruim.wav", "RIFF isto n\xE3o \xE9 som");
  RunLines({"playsnd falta.wav", "playsnd ruim.wav,on", "playsnd falta.wav,off"});
  g.Act([this] { g.PlaySoundFile("falta.wav"); });
  EXPECT_EQ(Trace(), (Lines{"sound falta.wav once", "beep", "sound ruim.wav loop", "beep",
                            "sound falta.wav wait", "beep", "sound falta.wav once", "beep"}));
  EXPECT_TRUE(g.reportedErrors.empty());
}

TEST_F(SoundTest, LongNameIsCutAt79Characters) {
  const std::string name79 = std::string(75, 'a') + ".wav";
  ASSERT_EQ(name79.size(), 79u);
  Write(name79, testing::ToneWav(0.05));
  const std::string name80 = std::string(76, 'b') + ".wav";
  Write(name80, testing::ToneWav(0.05));
  const struct {
    std::string line;
    Lines trace;
  } cases[] = {
      {"playsnd " + name79, {"sound " + name79 + " once"}},
      {"playsnd " + name79 + "xyz,on", {"sound " + name79 + " loop"}},
      // A file whose whole name is longer is never found.
      {"playsnd " + name80, {"sound " + name80.substr(0, 79) + " once", "beep"}},
  };
  for (const auto& c : cases) {
    RunLines({c.line});
    EXPECT_EQ(Trace(), c.trace);
  }
  g.Act([&] { g.PlaySoundFile(name79 + "-mais"); });
  EXPECT_EQ(Trace(), (Lines{"sound " + name79 + " once"}));
}

// --- Music ---------------------------------------------------------------------

TEST_F(SoundTest, MusicReplacesMusicAndStartsAtTheNormalLevel) {
  RunLines({"playmusica musica.wav", "volume= 0"});
  EXPECT_TRUE(Mix_PlayingMusic());
  EXPECT_EQ(Mix_VolumeMusic(-1), 0);
  // Two in a row: the second replaces the first at once, at the normal level.
  RunLines({"play outra.wav", "playmusica musica.wav"});
  EXPECT_NEAR(Mix_MusicDuration(nullptr), 3.0, 0.05);
  EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME);
  EXPECT_EQ(Trace(),
            (Lines{"music musica.wav", "volume 0", "music outra.wav", "music musica.wav"}));
}

TEST_F(SoundTest, VolumeLevels) {
  RunLines({"playmusica musica.wav"});
  const struct {
    const char* line;
    int asked, mixer;
  } cases[] = {
      {"volume= 500", 500, 64},
      {"volume= 1000", 1000, MIX_MAX_VOLUME},
      {"volume= 5000", 5000, MIX_MAX_VOLUME},  // above normal: full level
      {"volume= -20", -20, 0},
      {"volume= alto", 0, 0},  // no number: silence
      {"volume= 250", 250, 32},
      {"volume=", 0, 0},
  };
  Trace();
  for (const auto& c : cases) {
    RunLines({c.line});
    EXPECT_EQ(Trace(), Lines{"volume " + std::to_string(c.asked)}) << c.line;
    EXPECT_EQ(Mix_VolumeMusic(-1), c.mixer) << c.line;
  }
}

TEST_F(SoundTest, MusicThatCannotBeOpenedEndsTheRun) {
  Write("texto.mp3", "isto n\xE3o \xE9 m\xFAsica\r\n");
  for (const char* file : {"falta.mp3", "texto.mp3"}) {
    SCOPED_TRACE(file);
    rec.errors.clear();
    g.reportedPlaces.clear();
    Run({"reg= 1,antes", std::string("playmusica ") + file, "reg= 1,depois"});
    EXPECT_EQ(g.s.regs[1], "antes");  // the rest of the run is abandoned
    ASSERT_EQ(rec.errors.size(), 1u);
    // The sound system's own text, naming the file as the script did.
    EXPECT_NE(rec.errors[0].find(file), std::string::npos) << rec.errors[0];
    EXPECT_EQ(rec.errors[0].find(dir.path()), std::string::npos) << rec.errors[0];
    EXPECT_EQ(g.reportedPlaces.back(), std::string("t:2: playmusica ") + file);
    EXPECT_FALSE(Mix_PlayingMusic());
  }
}

// --- The window and the settings --------------------------------------------------

TEST_F(SoundTest, OpeningMusicAtTheFirstActivationOnly) {
  // The demo's own: SDL_mixer takes a file named ".mp3" for MP3 whatever it holds.
  const char* source = std::getenv("KV_SOURCE_DIR");
  ASSERT_TRUE(QFile::copy(QString(source ? source : ".") + "/game/kelvoria.mp3",
                          QString::fromStdString(Path("kelvoria.mp3"))));
  for (int i = 0; i < 3; ++i) g.Act([this] { WindowActivated(g); });
  EXPECT_EQ(Trace(), Lines{"music kelvoria.mp3"});
  EXPECT_TRUE(Mix_PlayingMusic());
}

TEST_F(SoundTest, MissingOpeningMusicIsReportedOnce) {
  for (int i = 0; i < 2; ++i) g.Act([this] { WindowActivated(g); });
  EXPECT_EQ(Trace().front(), "music kelvoria.mp3");
  ASSERT_EQ(rec.errors.size(), 1u);
  EXPECT_NE(rec.errors[0].find("kelvoria.mp3"), std::string::npos);
}

TEST_F(SoundTest, ButtonsAndKeysClick) {
  for (const char* name : {"clk0a.wav", "clk0b.wav"}) Write(name, testing::ToneWav(0.05));
  ButtonPressClick(g);
  ButtonReleaseClick(g);
  g.Act([this] { InputKeyDown(g); });
  EXPECT_EQ(Trace(),
            (Lines{"sound clk0a.wav once", "sound clk0b.wav once", "sound clk3.wav once"}));
}

TEST_F(SoundTest, MutedSoundAndMusicAskNothing) {
  const std::initializer_list<std::string> script = {
      "playsnd sino.wav",      "playsnd falta.wav,on", "playmusica falta.mp3",
      "playmusica musica.wav", "volume= 300",          "reg= 1,fim"};
  const struct {
    bool sound, music;
    Lines trace;
  } cases[] = {
      {false, true, {"music falta.mp3"}},
      {true, false, {"sound sino.wav once", "sound falta.wav loop", "beep", "sound clk3.wav once"}},
      {false, false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.sound) + std::to_string(c.music));
    g.shell = {};
    g.shell.settings.sound = c.sound;
    g.shell.settings.music = c.music;
    g.s.regs[1].clear();
    rec.errors.clear();
    Run(script);
    g.Act([this] { InputKeyDown(g); });
    g.Act([this] { WindowActivated(g); });
    Lines expected = c.trace;
    if (c.music) {
      // The missing music ended the run before the rest.
      expected.push_back("error");
      expected.push_back("music kelvoria.mp3");
      expected.push_back("error");
    }
    Lines got = Trace();
    for (std::string& l : got)
      if (l.rfind("error ", 0) == 0) l = "error";
    EXPECT_EQ(got, expected);
    EXPECT_EQ(g.s.regs[1], c.music ? "" : "fim");
    real.StopSound();
  }
}

}  // namespace
}  // namespace kv
