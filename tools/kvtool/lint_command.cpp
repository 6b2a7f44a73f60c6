// "kvtool lint GAME_FOLDER [--name NAME]": the lint's findings, one per line.
#include <filesystem>
#include <iostream>

#include "tools/kvtool/lint.h"

namespace kv {

int LintCommand(int argc, char** argv) {
  std::string folder, name = "kelvoria";
  bool usable = true;
  // Options start at argv[2]. The first word without a dash is the folder. A second folder, an
  // unknown option or "--name" with no value sets usable to false.
  for (int i = 2; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--name" && i + 1 < argc)
      name = argv[++i];
    else if (folder.empty() && !a.empty() && a[0] != '-')
      folder = a;
    else
      usable = false;
  }
  std::error_code ec;
  if (folder.empty() || !usable) {
    std::cerr << "usage: kvtool lint GAME_FOLDER [--name NAME]\n";
    return 2;
  }
  // Passing ec stops is_directory from throwing, so an unreadable path is reported as no folder.
  if (!std::filesystem::is_directory(folder, ec)) {
    std::cerr << "kvtool: no game folder " << folder << "\n";
    return 2;
  }
  int errors = 0, warnings = 0;
  for (const LintFinding& f : LintGame(folder, name)) {
    std::cout << FormatFinding(f) << "\n";
    ++(f.error ? errors : warnings);
  }
  std::cerr << errors << " error(s), " << warnings << " warning(s)\n";
  // Warnings on their own still give exit code 0.
  return errors > 0 ? 1 : 0;
}

}  // namespace kv
