// Steps of the web page of mode "2": the page being built, the page file as
// it lies in the game folder, and following a link of the page.
//
// Pages name pictures by the game folder's address, which differs from one
// copy of a game to the next; the steps write it as file:///GAME/ (and read
// it so in a link), so that a transcript does not depend on where it was
// played.
#include "engine/linefile.h"
#include "tools/kvtool/player.h"
#include "world/webpage.h"

namespace kv {

namespace {

const char kGameUrl[] = "file:///GAME/";

std::string Portable(const Player& p, const std::string& line) {
  const std::string& url = p.game.s.gameFolderUrl;
  return url.empty() ? line : ReplaceAll(line, url, kGameUrl);
}

void StepWeb(Player& p, const std::string&, const std::string&) {
  for (const std::string& l : p.game.web.lines) p.Print("web: " + Portable(p, l));
}

void StepHtm(Player& p, const std::string&, const std::string&) {
  Lines page;
  if (!ReadLines(p.game.s.ProgramPath("tmp.htm"), page)) return;
  for (const std::string& l : page) p.Print("htm: " + Portable(p, l));
}

// The completed navigation that the web view reports when the player
// follows a link, through the same entry.
void StepLink(Player& p, const std::string& args, const std::string& line) {
  if (args.empty()) return p.Unsupported(line);
  std::string address = Utf8ToCp1252(args);
  if (StartsWith(address, kGameUrl)) address = p.game.s.gameFolderUrl + address.substr(13);
  p.game.Act([&p, address] { WebBNavigateComplete2(p.game, address); });
}

const StepEntry kWebSteps[] = {
    {"web", StepWeb},
    {"htm", StepHtm},
    {"link", StepLink},
};

}  // namespace

StepTable WebSteps() { return kWebSteps; }

}  // namespace kv
