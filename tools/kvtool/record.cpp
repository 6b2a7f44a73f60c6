/*
 * Turns the session record in a game folder into a walkthrough file. RecordCommand reads the
 * command line and the record's bytes, GameNameOf and Today fill in the header,
 * WalkthroughOfRecord joins the header and the lines, and SaveOne writes the result. Errors end
 * with status 1, a bad command line with 2.
 */
#include "tools/kvtool/record.h"

#include <ctime>
#include <iostream>

#include "engine/linefile.h"
#include "engine/player_files.h"
#include "engine/saves.h"
#include "engine/session.h"

namespace kv {

namespace {

int RecordUsage() {
  std::cerr << "usage: kvtool record GAME_FOLDER OUT.txt [--name NAME]\n";
  return 2;
}

// The game's name as the program reads it: line 4 of the start-up
// definitions, the program's own name without them.
std::string GameNameOf(const std::string& folder, const std::string& program) {
  Lines defs;
  // The name counts only when the definitions file reads, has that line and the line is not blank;
  // otherwise the program's name stands.
  if (ReadLines(folder + program + ".ini", defs) && defs.size() > def::GameName &&
      !Trim(defs[def::GameName]).empty())
    return Cp1252ToUtf8(Trim(defs[def::GameName]));
  return program;
}

std::string Today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  // The local date, not UTC, so the header shows the date on the machine that writes it.
  localtime_r(&now, &local);
  char text[16];
  std::strftime(text, sizeof text, "%Y-%m-%d", &local);
  return text;
}

}  // namespace

std::string WalkthroughOfRecord(const std::string& gameName, const std::string& folder,
                                const std::string& date, const std::string& record) {
  std::string out = "# A session of the game \"" + gameName + "\", recorded in " + folder +
                    kRecordFile + ", written " + date +
                    ".\n# Replay it on a fresh copy of the game's files: kvtool play COPY < "
                    "this file\n";
  // The record's lines as they are, each ended by one line feed.
  for (const std::string& line : SplitLines(record)) out += line + "\n";
  return out;
}

int RecordCommand(int argc, char** argv) {
  if (argc < 4) return RecordUsage();
  std::string folder = argv[2], program = "kelvoria";
  // Only --name with a value is accepted after OUT.txt; anything else, or --name as the last
  // argument, is a usage error.
  for (int i = 4; i < argc; ++i) {
    if (std::string(argv[i]) == "--name" && i + 1 < argc)
      program = argv[++i];
    else
      return RecordUsage();
  }
  if (folder.empty() || folder.back() != '/') folder += '/';
  std::string record;
  if (!ReadBytes(folder + kRecordFile, record)) {
    std::cerr << "kvtool: no session record " << folder << kRecordFile << "\n";
    return 1;
  }
  try {
    SaveOne(argv[3], WalkthroughOfRecord(GameNameOf(folder, program), folder, Today(), record));
  } catch (const std::exception& e) {
    std::cerr << "kvtool: " << Cp1252ToUtf8(e.what()) << "\n";
    return 1;
  }
  return 0;
}

}  // namespace kv
