#pragma once
// The program's voice (the Speech service): Qt's text-to-speech behind
// speech-dispatcher, in the module the program carries (shell/voice_engine.h),
// loaded and started on the first text to say. Until then nothing of it is
// loaded, and a game that never turns speech on never loads it.
#include <functional>
#include <memory>
#include <string>

#include "media/speech.h"

namespace kv {

class VoiceEngine;

class ProgramVoice : public Speech {
 public:
  ProgramVoice();
  ~ProgramVoice() override;
  // Where the one line about the voice chosen (or its absence) goes.
  void SetDebugLog(std::function<void(const std::string&)> log) { debugLog_ = std::move(log); }

  void Say(const std::string& text, int rate) override;
  void Stop() override;

 private:
  // The engine, started on first use; null when there is none.
  VoiceEngine* Engine();
  std::unique_ptr<VoiceEngine> engine_;
  bool tried_ = false;
  std::function<void(const std::string&)> debugLog_;
};

}  // namespace kv
