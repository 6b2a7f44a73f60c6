// Steps of the web page of mode "2": following a link of the page, and the
// page file as it lies in the game folder.
#include "engine/linefile.h"
#include "tools/kvtool/player.h"
#include "world/webpage.h"

namespace kv {

namespace {

// The completed navigation that the web view reports when the player
// follows a link, through the same entry.
void StepLink(Player& p, const std::string& args, const std::string& line) {
  if (args.empty()) return p.Unsupported(line);
  const std::string address = Utf8ToCp1252(args);
  p.game.Act([&p, address] { WebBNavigateComplete2(p.game, address); });
}

void StepHtm(Player& p, const std::string&, const std::string&) {
  Lines page;
  if (!ReadLines(p.game.s.ProgramPath("tmp.htm"), page)) return;
  for (const std::string& l : page) p.Print("htm: " + l);
}

const StepEntry kWebSteps[] = {
    {"link", StepLink},
    {"htm", StepHtm},
};

}  // namespace

StepTable WebSteps() { return kWebSteps; }

}  // namespace kv
