#pragma once
// What the game asks of a voice: say a text, stop saying it. The game decides
// what is said and when (world/speech.h); the program's voice is Qt's
// text-to-speech behind speech-dispatcher (shell/voice.h), the
// headless player records the requests. The defaults say nothing, so a game
// without a voice plays on in silence.
#include <string>

namespace kv {

class Speech {
 public:
  virtual ~Speech() = default;
  // Says a text (Windows-1252) after what is being said; a line break ("\n")
  // is a pause. `rate` goes from -10 (slowest) through 0 (the voice's own
  // pace) to 10 (fastest).
  virtual void Say(const std::string& text, int rate) {
    (void)text;
    (void)rate;
  }
  // Stops what is being said and drops what waits to be said.
  virtual void Stop() {}
};

}  // namespace kv
