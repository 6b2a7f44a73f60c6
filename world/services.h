#pragma once
// What the game needs from the world around it: the window (View), the
// desktop, the sound system, timers, the network and a voice. Each is an interface
// whose default does nothing, so a game without a window, a sound device or
// a network plays on; the program, the headless player and the tests hand
// the game the ones they have through Game::Use.
#include <functional>
#include <string>

#include "media/audio.h"
#include "media/speech.h"
#include "online/http.h"
#include "screens/view.h"

namespace kv {

// The desktop around the window: the standard error box, the system's
// default handler for files and addresses, the alert sound, the program's
// own notices.
class Desktop {
 public:
  virtual ~Desktop() = default;
  // An error the player must see; `where` is the script line it came from
  // ("SCRIPT:LINE: TEXT"), empty when it came from no line.
  virtual void ShowError(const std::string& text, const std::string& where) {
    (void)text;
    (void)where;
  }
  // Opens a file or address with the system's default handler.
  virtual void OpenDocument(const std::string& target, const std::string& params) {
    (void)target;
    (void)params;
  }
  virtual void Beep() {}
  // A short message of the program's own (not of the game, and no error):
  // "Nada para desfazer." It changes nothing in the game.
  virtual void Notice(const std::string& text) { (void)text; }
};

// Timers that fire on the user-interface thread only while the program is
// the active application.
class Timers {
 public:
  virtual ~Timers() = default;
  // Starts a timer that calls `fire` every `intervalMs` milliseconds and
  // returns its number (0 when none was started).
  virtual int Start(int intervalMs, std::function<void()> fire) {
    (void)intervalMs;
    (void)fire;
    return 0;
  }
  virtual void Stop(int timer) { (void)timer; }
};

struct Services {
  View* view = nullptr;
  Desktop* desktop = nullptr;
  Audio* audio = nullptr;
  Timers* timers = nullptr;
  Http* http = nullptr;
  Speech* speech = nullptr;
};

}  // namespace kv
