// The game program's command line.
#include "shell/command_line.h"

#include <gtest/gtest.h>

namespace kv {
namespace {

using Action = CommandLine::Action;

// A folder read before the argument that ends the reading is kept, so {"jogo", "--version"} gives
// Version with "jogo".
TEST(CommandLine, AFolderOrARequest) {
  struct Case {
    std::vector<std::string> args;
    Action action;
    std::string folder;
  } cases[] = {
      {{}, Action::Play, ""},
      {{"/jogos/kelvoria"}, Action::Play, "/jogos/kelvoria"},
      {{"--", "-pasta"}, Action::Play, "-pasta"},
      {{"--watch", "jogo"}, Action::Play, "jogo"},
      {{"--", "--watch"}, Action::Play, "--watch"},
      {{"--help"}, Action::Help, ""},
      {{"-h", "--bad"}, Action::Help, ""},
      {{"jogo", "--version"}, Action::Version, "jogo"},
      {{"--versao"}, Action::Wrong, ""},
      {{"-platform", "offscreen"}, Action::Wrong, ""},
      {{"um", "dois"}, Action::Wrong, "um"},
      {{""}, Action::Wrong, ""},
  };
  for (const Case& c : cases) {
    std::string shown;
    for (const std::string& a : c.args) shown += "'" + a + "' ";
    // Failure messages show each case's arguments in quotes.
    SCOPED_TRACE(shown);
    const CommandLine line = ReadCommandLine(c.args);
    EXPECT_EQ(line.action, c.action);
    EXPECT_EQ(line.gameFolder, c.folder);
    // The wrong text is set exactly when the action is Wrong.
    EXPECT_EQ(line.wrong.empty(), c.action != Action::Wrong);
    // Only the two-argument cases that begin with "--watch" expect watch to be set; after "--",
    // that word is a folder.
    EXPECT_EQ(line.watch, c.args.size() == 2 && c.args[0] == "--watch");
  }
}

}  // namespace
}  // namespace kv
