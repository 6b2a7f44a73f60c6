#pragma once
// The speech engine behind the program's voice, as the shell sees it.
//
// Qt's text-to-speech (with its speech-dispatcher plugin) lives in a module
// of its own that the program carries and loads when speech is first
// wanted (shell/module_loader.h): the start of the program, and every game
// played without speech, never pay for it. Only the module includes Qt
// TextToSpeech.
#include <QString>

namespace kv {

class VoiceEngine {
 public:
  virtual ~VoiceEngine() = default;
  // False when no speech engine answered: nothing will be said.
  virtual bool Ready() const = 0;
  // One line for the debug log: the voice chosen, or why there is none.
  virtual QString Report() const = 0;
  // `rate` from -1 (slowest) to 1 (fastest); 0 the voice's own pace.
  virtual void Say(const QString& text, double rate) = 0;
  virtual void Stop() = 0;
};

// The module's one entry, by this name.
using MakeVoiceEngineFunction = VoiceEngine* (*)();
inline constexpr char kMakeVoiceEngine[] = "kvMakeVoiceEngine";

}  // namespace kv
