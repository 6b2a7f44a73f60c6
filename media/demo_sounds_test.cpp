// Every sound and music of the demo game decodes through SDL_mixer: a broken
// file or a codec missing from the machine fails here, not in front of a
// player.
#include <SDL2/SDL_mixer.h>
#include <gtest/gtest.h>

#include <QDir>
#include <cstdlib>
#include <string>

#include "media/sdl_audio.h"

namespace kv {
namespace {

QString GameFolder() {
  const char* source = std::getenv("KV_SOURCE_DIR");
  return QString(source ? source : ".") + "/game";
}

TEST(DemoSounds, EveryMp3AndWavDecodes) {
  const QDir game(GameFolder());
  const QStringList files =
      game.entryList({"*.mp3", "*.wav"}, QDir::Files, QDir::Name | QDir::IgnoreCase);
  ASSERT_TRUE(files.contains("kelvoria.mp3")) << "no demo game in " << GameFolder().toStdString();
  ASSERT_TRUE(files.contains("clk3.wav"));

  SdlAudio audio;
  for (const QString& name : files) {
    const std::string path = game.filePath(name).toStdString();
    SCOPED_TRACE(path);
    EXPECT_TRUE(audio.PlaySound(path, SoundMode::Once));
    ASSERT_NE(Mix_GetChunk(0), nullptr);
    EXPECT_GT(Mix_GetChunk(0)->alen, 0u);
    if (name.endsWith(".mp3", Qt::CaseInsensitive)) {
      EXPECT_TRUE(audio.PlayMusic(path)) << audio.MusicError();
      EXPECT_GT(Mix_MusicDuration(nullptr), 0.0);
    }
  }
}

// The opening music is a tune of some seconds, not a placeholder of silence.
TEST(DemoSounds, OpeningMusicIsATune) {
  SdlAudio audio;
  ASSERT_TRUE(audio.HasDevice());
  Mix_Chunk* tune = Mix_LoadWAV((GameFolder() + "/kelvoria.mp3").toUtf8().constData());
  ASSERT_NE(tune, nullptr) << Mix_GetError();
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  ASSERT_TRUE(Mix_QuerySpec(&frequency, &format, &channels));
  ASSERT_EQ(format, AUDIO_S16SYS);
  const auto* samples = reinterpret_cast<const Sint16*>(tune->abuf);
  const size_t count = tune->alen / 2;
  int loudest = 0;
  for (size_t i = 0; i < count; ++i) loudest = std::max(loudest, std::abs(int{samples[i]}));
  EXPECT_GT(count / channels, static_cast<size_t>(frequency) * 4) << "shorter than four seconds";
  EXPECT_GT(loudest, 3000) << "silent";
  Mix_FreeChunk(tune);
}

}  // namespace
}  // namespace kv
