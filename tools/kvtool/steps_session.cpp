// Steps of the program's life: its exit, its next start, where its window
// stands, undo and redo, the command history, and a look at the files it
// leaves in the game folder.
#include <sstream>

#include "engine/linefile.h"
#include "tools/kvtool/player.h"
#include "world/program_keys.h"

namespace kv {

namespace {

void StepQuit(Player& p, const std::string&, const std::string&) { p.Quit(); }

void StepRestart(Player& p, const std::string&, const std::string&) { p.Restart(); }

// "file NAME [A B]": the lines of a file of the game folder, all of them or
// lines A to B, counted from 1 as an editor counts them.
void StepFile(Player& p, const std::string& args, const std::string& line) {
  std::istringstream in(args);
  std::string name;
  int first = 1, last = -1;
  if (!(in >> name)) return p.Unsupported(line);
  if (in >> first) {
    if (!(in >> last)) return p.Unsupported(line);
  }
  const std::string shown = Utf8ToCp1252(name);
  Lines lines;
  if (!ReadLines(p.FolderFile(name), lines)) {
    p.Print("file " + shown + ": missing");
    return;
  }
  if (last < 0) last = static_cast<int>(lines.size());
  for (int n = first; n <= last; ++n)
    p.Print("file " + shown + " " + IntText(n) + ": " +
            (n >= 1 && n <= static_cast<int>(lines.size()) ? lines[n - 1] : std::string()));
}

// "place X Y": the window stands at X, Y of the screen, where the program
// had it (the exit save writes it into the definitions).
void StepPlace(Player& p, const std::string& args, const std::string& line) {
  std::istringstream in(args);
  int x, y;
  if (!(in >> x >> y)) return p.Unsupported(line);
  p.game.d.windowLeft = x;
  p.game.d.windowTop = y;
  p.game.view()->MoveWindow();
}

// "undo" and "redo": the program's keys Ctrl+Z and Ctrl+Y.
void StepUndo(Player& p, const std::string&, const std::string&) {
  PressProgramKey(p.game, "Ctrl+Z");
}

void StepRedo(Player& p, const std::string&, const std::string&) {
  PressProgramKey(p.game, "Ctrl+Y");
}

// "history": `history: N TEXT`, N from 1 for the newest command.
void StepHistory(Player& p, const std::string&, const std::string&) {
  const Lines& lines = p.game.history.lines;
  for (size_t i = 0; i < lines.size(); ++i)
    p.Print("history: " + IntText(static_cast<long long>(i + 1)) + " " +
            lines[lines.size() - 1 - i]);
}

const StepEntry kSessionSteps[] = {
    {"quit", StepQuit}, {"restart", StepRestart}, {"file", StepFile},       {"place", StepPlace},
    {"undo", StepUndo}, {"redo", StepRedo},       {"history", StepHistory},
};

}  // namespace

StepTable SessionSteps() { return kSessionSteps; }

}  // namespace kv
