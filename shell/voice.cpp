/*
 * Loads the speech module the program carries and makes its engine on the first Say, and tries
 * only once. A failed load, or an engine that is not Ready, leaves the engine null for good. The
 * single report line goes to the debug log when one is set.
 */
#include "shell/voice.h"

#include <algorithm>

#include "screens/canvas.h"
#include "shell/module_loader.h"
#include "shell/voice_engine.h"

extern "C" {
// The module's file, put into the program by the build.
extern const char _binary_kvvoice_so_start[];
extern const char _binary_kvvoice_so_end[];
}

namespace kv {

ProgramVoice::ProgramVoice() = default;
ProgramVoice::~ProgramVoice() = default;

VoiceEngine* ProgramVoice::Engine() {
  if (tried_) return engine_.get();
  tried_ = true;
  std::string error;
  void* entry = LoadCarriedModule("kelvoria-voice", _binary_kvvoice_so_start,
                                  _binary_kvvoice_so_end, kMakeVoiceEngine, error);
  std::string line;
  if (entry) {
    engine_.reset(reinterpret_cast<MakeVoiceEngineFunction>(entry)());
    line = FromQt(engine_->Report());
    if (!engine_->Ready()) engine_.reset();
  } else {
    // The literal is split after "\xF3" so that the following "d" is not read as one more hex
    // digit of the escape.
    line =
        "Voz: o m\xF3"
        "dulo de fala n\xE3o carrega (" +
        error + "); o jogo fica em sil\xEAncio.";
  }
  if (debugLog_) debugLog_(line);
  return engine_.get();
}

void ProgramVoice::Say(const std::string& text, int rate) {
  // A rate from -10 to 10 maps to -1 to 1: 5 gives 0.5, and 25 is clamped to 10 and gives 1.0.
  if (VoiceEngine* e = Engine()) e->Say(ToQt(text), std::clamp(rate, -10, 10) / 10.0);
}

void ProgramVoice::Stop() {
  // Nothing is being said before the first text.
  if (engine_) engine_->Stop();
}

}  // namespace kv
