#pragma once
// The game: the engine plus the world model and the window's surfaces. It
// overrides the engine's hooks with the steps of the screens, pictures,
// hotspots and text output, and owns all state from start-up to exit.
#include <functional>
#include <memory>
#include <string>

#include "engine/engine.h"
#include "screens/display.h"
#include "screens/hotspot_table.h"
#include "screens/view.h"
#include "world/gamesession.h"

namespace kv {

class Game : public Engine {
 public:
  Game();
  ~Game() override;

  Display d;
  HotspotTable hot;

  // The overlay picture (held by d.Hud).
  bool hudOn = false;
  int hudX = 0, hudY = 0;

  // Debug log lines of this run, mirrored to "debug.txt".
  Lines debugLines;

  // Settings, drag state and the once-per-run flags of the window shell.
  ShellState shell;

  // Where errors go: the program shows a message box; the headless player
  // prints them. Unset, they are kept in reportedErrors.
  std::function<void(const std::string&)> onError;

  // The window, when there is one; never null.
  View* view() { return view_; }
  void SetView(View* v) { view_ = v ? v : &nullView_; }

  // Typing pauses are skipped when false (headless player without --typing).
  bool typingPauses = true;

  // Plays a WAV file once without waiting; an empty name plays nothing.
  // Filled in by the music and sound part.
  std::function<void(const std::string&)> playSoundFile;
  void PlaySoundFile(const std::string& name) {
    if (!name.empty() && playSoundFile) playSoundFile(name);
  }

  // Shows the map page, or the game again; the target "picFmap" of a
  // hotspot. Filled in by the map part.
  std::function<void()> toggleMapPage;

  // Engine hooks.
  void ReportError(const std::string& text) override;
  void DebugLog(const std::string& line) override;
  void DeliverPendingEvents() override;
  void StartRunScreens() override;
  void PrepareScreens() override;
  void FinishRunScreens() override;
  void FinishRunAfterSave() override;
  void WriteText(const std::string& text) override;
  void ShowDonationPage() override;
  void ResetObjects(const std::string& name) override;
  void ShowScreenModePage() override;
  void ClearScreens() override;

 private:
  View nullView_;
  View* view_ = &nullView_;
};

// The game behind a command handler's call.
inline Game& G(Call& c) { return static_cast<Game&>(c.engine); }

}  // namespace kv
