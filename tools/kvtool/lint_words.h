#pragma once
// Every command word a script can use, with what "kvtool lint" checks in its
// arguments. Words of parts of the game that are still being built are in
// the list too, marked, so that a game written for them lints clean before
// they land; a test holds the list against the game's own tables.
#include <string>
#include <vector>

namespace kv {

// One letter per argument, argument 1 first; arguments beyond the text are
// not checked:
//   .  nothing                     K  a command follows from this argument
//   N  whole number                n  whole number when given
//   R  register number inside the register table
//   r  the same when it is a number (no number means register 0)
//   C  colour text                 c  colour text when given
//   L  label of the same script    s  script name when given
//   t  link target when given: a script, an address with "http://", "picFmap"
//   P  picture                     p  picture when given
//   i  picture when the argument names one (".gif", ".png", ".jpg", ".bmp")
//   w  sound when given            M  music
//   o  object definition NAME.obj when given ("todos" means all of them)
//   b  command table NAME.scx when given   B  the same, also when empty
//   x  a text whose link words and "Scp=" addresses name scripts
// The whole text "*" means the word has rules of its own in the lint.
struct CommandSyntax {
  const char* word;
  const char* args;
  bool beingBuilt;  // no table of the game registers it yet
};

const std::vector<CommandSyntax>& CommandWords();
// The entry of a word (exact, with case), or null.
const CommandSyntax* FindCommandSyntax(const std::string& word);

}  // namespace kv
