#pragma once
// "kvtool record": a player's session record as a walkthrough for the
// headless player, to keep beside the game as a regression test.
#include <string>

namespace kv {

// The walkthrough: a comment header naming the game, the folder and the
// date, then the record's steps as they are.
std::string WalkthroughOfRecord(const std::string& gameName, const std::string& folder,
                                const std::string& date, const std::string& record);
// kvtool record GAME_FOLDER OUT.txt [--name NAME]
int RecordCommand(int argc, char** argv);

}  // namespace kv
