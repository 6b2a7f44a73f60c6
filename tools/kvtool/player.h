#pragma once
// The headless player: drives the same engine (and, where it exists, the same
// window, not shown) from a walkthrough of steps, one per line, and prints a
// transcript in UTF-8.
#include <iostream>
#include <memory>
#include <string>

#include "world/game.h"

namespace kv {

class MainWindow;

class Player {
 public:
  Player(const std::string& folder, const std::string& name, bool typing, std::ostream& out);
  ~Player();
  // Runs every step of the input; returns the exit status.
  int Play(std::istream& in);
  void Step(const std::string& line);

  Game game;
  std::unique_ptr<MainWindow> window;  // the game's window, not shown on a screen
  std::ostream& out;
  // Prints one transcript line (engine text, converted to UTF-8).
  void Print(const std::string& cp1252);
  void Unsupported(const std::string& line) { out << "unsupported: " << line << "\n"; }
};

using StepHandler = void (*)(Player&, const std::string& args, const std::string& line);
struct StepEntry {
  const char* word;
  StepHandler handler;
};

}  // namespace kv
