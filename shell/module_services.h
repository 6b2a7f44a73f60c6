#pragma once
// The program's sound and network, from the modules it carries
// (shell/module_loader.h): SDL with its codecs and libcurl with its TLS
// are some seventy shared libraries, which the opening screen does not
// need. Each is loaded on a thread of its own when Prepare is called (the
// program calls it once its window is shown) or at its first use, which
// then waits for that load.
#include <cstdint>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "media/audio.h"
#include "online/http.h"

namespace kv {

class ModuleAudio : public Audio {
 public:
  ModuleAudio() = default;
  ~ModuleAudio() override;
  ModuleAudio(const ModuleAudio&) = delete;
  ModuleAudio& operator=(const ModuleAudio&) = delete;

  // Loads the module and opens the device in the background.
  void Prepare();

  bool PlayMusic(const std::string& path) override { return Ready().PlayMusic(path); }
  std::string MusicError() const override;
  void SetMusicVolume(int level) override { Ready().SetMusicVolume(level); }
  bool PlaySound(const std::string& path, SoundMode mode) override {
    return Ready().PlaySound(path, mode);
  }
  void StopSound() override { Ready().StopSound(); }
  bool HasDevice() override { return Ready().HasDevice(); }

  // What was loaded, with the lines the device's opening logged meanwhile.
  struct Loaded {
    std::unique_ptr<Audio> audio;
    std::vector<std::string> lines;
    std::string error;
  };

 private:
  Audio& Ready();
  std::future<Loaded> loading_;
  std::unique_ptr<Audio> audio_;
  Audio silent_;  // when the module cannot be loaded
  bool ready_ = false;
};

class ModuleHttp : public Http {
 public:
  ModuleHttp() = default;
  ~ModuleHttp() override;
  ModuleHttp(const ModuleHttp&) = delete;
  ModuleHttp& operator=(const ModuleHttp&) = delete;

  // Loads the module in the background.
  void Prepare();

  void SetAnswerLimit(int64_t bytes) override;

  struct Loaded {
    std::unique_ptr<Http> http;
    std::string error;
  };

 protected:
  HttpAnswer Send(const HttpRequest& request) override;

 private:
  Http* Ready();
  std::future<Loaded> loading_;
  std::unique_ptr<Http> http_;
  std::optional<int64_t> limit_;  // set before the module was there
  bool ready_ = false;
};

}  // namespace kv
