#include "shell/module_services.h"

#include <utility>

#include "shell/module_loader.h"

extern "C" {
// The modules' files, put into the program by the build.
extern const char _binary_kvsound_so_start[];
extern const char _binary_kvsound_so_end[];
extern const char _binary_kvnet_so_start[];
extern const char _binary_kvnet_so_end[];
}

namespace kv {

namespace {

// A module's entry, loaded once per process.
struct Entry {
  void* address = nullptr;
  std::string error;
};
Entry Load(const char* name, const char* begin, const char* end, const char* symbol) {
  Entry e;
  e.address = LoadCarriedModule(name, begin, end, symbol, e.error);
  return e;
}

ModuleAudio::Loaded LoadAudio() {
  static const Entry sound =
      Load("kelvoria-sound", _binary_kvsound_so_start, _binary_kvsound_so_end, "kvMakeSdlAudio");
  ModuleAudio::Loaded l;
  void* entry = sound.address;
  l.error = sound.error;
  if (!entry) return l;
  l.audio.reset(reinterpret_cast<Audio* (*)()>(entry)());
  // The game's log is the main thread's: the opening's lines wait for it.
  auto lines = std::make_shared<std::vector<std::string>>();
  l.audio->SetDebugLog([lines](const std::string& line) { lines->push_back(line); });
  l.audio->HasDevice();  // opened now rather than at the first sound
  l.lines = std::move(*lines);
  return l;
}

ModuleHttp::Loaded LoadHttp() {
  static const Entry net =
      Load("kelvoria-net", _binary_kvnet_so_start, _binary_kvnet_so_end, "kvMakeCurlHttp");
  ModuleHttp::Loaded l;
  l.error = net.error;
  if (net.address) l.http.reset(reinterpret_cast<Http* (*)()>(net.address)());
  return l;
}

}  // namespace

ModuleAudio::~ModuleAudio() {
  if (loading_.valid()) loading_.wait();
}

void ModuleAudio::Prepare() {
  if (!ready_ && !loading_.valid()) loading_ = std::async(std::launch::async, LoadAudio);
}

std::string ModuleAudio::MusicError() const {
  return audio_ ? audio_->MusicError() : std::string();
}

Audio& ModuleAudio::Ready() {
  if (!ready_) {
    Prepare();
    Loaded l = loading_.get();
    ready_ = true;
    audio_ = std::move(l.audio);
    if (!audio_) {
      DebugLog("Sem dispositivo de som (" + l.error + "): o jogo segue em sil\xEAncio");
      return silent_;
    }
    for (const std::string& line : l.lines) DebugLog(line);
    audio_->SetDebugLog([this](const std::string& line) { DebugLog(line); });
  }
  return audio_ ? *audio_ : silent_;
}

ModuleHttp::~ModuleHttp() {
  if (loading_.valid()) loading_.wait();
}

void ModuleHttp::Prepare() {
  if (!ready_ && !loading_.valid()) loading_ = std::async(std::launch::async, LoadHttp);
}

void ModuleHttp::SetAnswerLimit(int64_t bytes) {
  if (http_)
    http_->SetAnswerLimit(bytes);
  else
    limit_ = bytes;  // taken over when the module comes
}

Http* ModuleHttp::Ready() {
  if (!ready_) {
    Prepare();
    Loaded l = loading_.get();
    ready_ = true;
    http_ = std::move(l.http);
    if (http_ && limit_) http_->SetAnswerLimit(*limit_);
  }
  return http_.get();
}

HttpAnswer ModuleHttp::Send(const HttpRequest& request) {
  Http* http = Ready();
  // Without the network library every request fails as one that found
  // no server.
  return http ? http->Get(request) : Http::Send(request);
}

}  // namespace kv
