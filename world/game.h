#pragma once
// The game: the engine plus the world model and the window's surfaces. It
// carries out the steps of a run that belong to the screens, pictures,
// hotspots and text output, owns all state from start-up to exit, and
// reaches the world around it only through its services.
#include <string>

#include "engine/engine.h"
#include "screens/display.h"
#include "screens/hotspot_table.h"
#include "world/history.h"
#include "world/hotspot_focus.h"
#include "world/map.h"
#include "world/online.h"
#include "world/picture_cache.h"
#include "world/program_keys.h"
#include "world/rain.h"
#include "world/services.h"
#include "world/session_record.h"
#include "world/speech.h"
#include "world/undo.h"
#include "world/webpage.h"
#include "world/window_frame.h"

namespace kv {

class Game : public Engine {
 public:
  Game();
  ~Game() override;

  Display d;
  HotspotTable hot;

  // The program's own keys (world/program_keys.h).
  ProgramKeys keys;

  // The overlay picture (held by d.Hud).
  bool hudOn = false;
  int hudX = 0, hudY = 0;

  // Debug log lines of this run, mirrored to "debug.txt".
  Lines debugLines;

  // Decoded pictures of the game folder, kept while their files stay the
  // same (world/picture_cache.h).
  PictureCache pictures;

  // Settings, drag state and the once-per-run flags of the window shell.
  ShellState shell;

  // The map's views and page view, and the rain.
  MapState map;
  RainState rain;

  // The server's file list and the version file of the last check.
  OnlineState online;

  // What is said aloud (world/speech.h) and the hotspot the keyboard is on
  // (world/hotspot_focus.h).
  SpeechState spoken;
  HotspotFocus keyFocus;

  // The web page a run builds in mode "2" (world/webpage.h).
  WebPage web;

  // Typing pauses are skipped when false (headless player without --typing).
  bool typingPauses = true;

  // The player's own memory of play: undo steps, the command history, the
  // session record.
  UndoState undo;
  CommandHistory history;
  SessionRecord record;

  // The services of the world around the game; a null one keeps (or goes
  // back to) its do-nothing default. The services outlive the game's use.
  void Use(const Services& services);
  View* view() const { return view_; }
  Desktop* desktop() const { return desktop_; }
  Audio* audio() const { return audio_; }
  Timers* timers() const { return timers_; }
  Http* http() const { return http_; }
  Speech* speech() const { return speech_; }

  // Plays a sound of the game folder once without waiting; an empty name
  // plays nothing, a missing sound gives the desktop's alert (world/sound.h).
  void PlaySoundFile(const std::string& name);

  // Steps of a run and what a run asks of its host.
  void ReportError(const std::string& text, const std::string& where = {}) override;
  void DebugLog(const std::string& line) override;
  void DeliverPendingEvents() override;
  bool StartRun(const std::string& name) override;
  void PrepareScreens() override;
  void FinishRunScreens() override;
  void FinishRunAfterSave() override;
  void WriteText(const std::string& text) override;
  std::string_view ControlCodeText(char code) const override;
  void FetchFile(const std::string& name) override;
  void ActionDone() override;
  void AddFilesOfSave(std::vector<SaveFile>& set) override;
  void FilesOfSaveDone(bool written) override;

 private:
  // The debug file and how many of debugLines it holds.
  std::string debugFile_;
  size_t debugLinesInFile_ = 0;
  View* view_;
  Desktop* desktop_;
  Audio* audio_;
  Timers* timers_;
  Http* http_;
  Speech* speech_;
};

// The game behind a command handler's call.
inline Game& G(Call& c) { return static_cast<Game&>(c.engine); }

// The world's tables of command words, registered after the engine's.
void RegisterWorldCommands(Dispatch& d);
// Every command word of the game as a game registers them: the catalogue
// that authors' tools (lint, the word list) read.
const Dispatch& GameCommands();

}  // namespace kv
