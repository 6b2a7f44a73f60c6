#pragma once
// The headless player: drives the same engine (and, where it exists, the same
// window, not shown) from a walkthrough of steps, one per line, and prints a
// transcript in UTF-8.
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "shell/app.h"
#include "world/game.h"

namespace kv {

class Player;
class CloseWatch;
class PlayerAudio;

// The desktop as the player sees it: errors and where they came from, the
// program's notices, and what the program would open, are printed into the
// transcript; nothing
// sounds (the alert is noted with the sound system's requests) and nothing
// is opened but the updater at the hand-over of an update.
class PlayerDesktop : public Desktop {
 public:
  explicit PlayerDesktop(Player& p) : p_(p) {}
  void ShowError(const std::string& text, const std::string& where) override;
  void Beep() override;
  // Prints `notice: TEXT`.
  void Notice(const std::string& text) override;
  // Prints `open: TARGET` (and ` PARAMS` when there are any) and opens
  // nothing, but for the updater of the game's folder (the hand-over of an
  // update), named without its folder and started when it is there.
  void OpenDocument(const std::string& target, const std::string& params) override;

 private:
  Player& p_;
};

// The player's voice: every request of the game is noted, in order, for
// the walkthrough's `speech` step; nothing is said.
class PlayerSpeech : public Speech {
 public:
  void Say(const std::string& text, int rate) override;
  void Stop() override { log_.push_back("stop"); }
  // The requests noted since the last call.
  std::vector<std::string> Take();

 private:
  std::vector<std::string> log_;
};

class Player {
 public:
  // Starts the program on the game folder. With `trace`, every run and every
  // statement is printed as it starts.
  Player(const std::string& folder, const std::string& name, bool typing, std::ostream& out,
         bool trace = false);
  ~Player();
  // Runs every step of the input, then ends the program as its exit button
  // does unless a step already did; returns the exit status.
  int Play(std::istream& in);
  void Step(const std::string& line);

  // The exit button: the program ends with its exit save.
  void Quit();
  // The program's next start on the same folder (after quitting first).
  void Restart();
  // "--watch": the game's scripts are watched, here and after each restart;
  // changes are looked for before each step.
  void Watch();
  // A file of the game folder.
  std::string FolderFile(const std::string& name) const { return folder_ + name; }

  Game game;  // a new one at every start of the program
  PlayerDesktop desktop{*this};
  Timers timers;  // the player's timers never fire
  std::unique_ptr<PlayerAudio> audio;
  PlayerSpeech speech;
  std::unique_ptr<GameApp> app;  // the game's window, not shown on a screen
  std::ostream& out;
  // Prints one transcript line (engine text, converted to UTF-8).
  void Print(const std::string& cp1252);
  void Unsupported(const std::string& line) { out << "unsupported: " << line << "\n"; }

 private:
  void StartProgram();
  // The program's end once its window has closed: the exit save, then the
  // window, the services and the game go.
  void EndProgram();

  std::string folder_, name_;
  bool typing_, trace_;
  bool watch_ = false;
  bool ended_ = false;
  bool refused_ = false;                    // another program holds the folder
  ProgramLock lock_;                        // the hold on the folder, as the program has it
  std::unique_ptr<CloseWatch> closeWatch_;  // notices the window closing
};

// The steps of a walkthrough, as tables of {word, handler}: the player's own
// in player.cpp, and one table per topic in a file of its own (steps_*.cpp,
// its function declared below), each listed once in StepTables().
using StepHandler = void (*)(Player&, const std::string& args, const std::string& line);
struct StepEntry {
  const char* word;
  StepHandler handler;
};
struct StepTable {
  const StepEntry* entries;
  size_t size;
  template <size_t N>
  constexpr StepTable(const StepEntry (&table)[N]) : entries(table), size(N) {}
};

const std::vector<StepTable>& StepTables();
// The topics' tables of steps (declared here as their files come).
StepTable MapSteps();  // steps_map.cpp
StepTable AudioSteps();
StepTable SessionSteps();  // the program's exit and its next start
StepTable WebSteps();      // steps_web.cpp
StepTable OnlineSteps();   // steps_online.cpp
StepTable SpeechSteps();   // steps_speech.cpp: the voice and the keyboard's focus

// "click map X Y" and "click voce X Y": the map picture and its marker;
// false for any other name.
bool ClickMapSurface(Player& p, const std::string& name, int x, int y);

// Line breaks written as \n, so that every printed item stays on its line.
std::string Escaped(const std::string& text);

}  // namespace kv
