// Steps of the program's life: its exit, its next start, and a look at the
// files it leaves in the game folder.
#include <sstream>

#include "engine/linefile.h"
#include "tools/kvtool/player.h"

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

const StepEntry kSessionSteps[] = {
    {"quit", StepQuit},
    {"restart", StepRestart},
    {"file", StepFile},
};

}  // namespace

StepTable SessionSteps() { return kSessionSteps; }

}  // namespace kv
