/*
 * Prints the reference of script command words from the game's registered rows: WordsCommand picks
 * the rows, WordEntry formats each one, and text crosses between UTF-8 and CP1252 at the command
 * line.
 */
#include "tools/kvtool/words.h"

#include <iostream>

#include "engine/strings.h"
#include "world/game.h"

namespace kv {

std::string WordEntry(const Command& row) {
  std::string entry;
  for (const Form& form : row.shape.forms()) {
    entry += row.word;
    for (size_t i = 0; i < form.args.size(); ++i)
      entry += (i == 0 ? " " : ",") + form.args[i].Usage();
    entry += "\n";
  }
  return entry + "    " + row.description + "\n";
}

int WordsCommand(int argc, char** argv) {
  const Dispatch& words = GameCommands();
  int status = 0;
  std::string out;
  if (argc <= 2) {
    for (const Command* row : words.Rows()) out += WordEntry(*row);
  }
  // An unknown name is reported on stderr and sets status 1, but the remaining names are still
  // looked up.
  for (int i = 2; i < argc; ++i) {
    const std::string word = Utf8ToCp1252(argv[i]);
    if (const Command* row = words.Row(word)) {
      out += WordEntry(*row);
    } else {
      std::cerr << "kvtool: no command word " << argv[i] << "\n";
      status = 1;
    }
  }
  std::cout << Cp1252ToUtf8(out);
  return status;
}

}  // namespace kv
