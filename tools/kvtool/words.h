#pragma once
// "kvtool words [WORD...]": the command words of scripts as authors look
// them up, from the rows the game registers: each form of a word's
// arguments, then what the word does.
#include <string>

#include "engine/dispatch.h"

namespace kv {

// The entry of one word: a line "WORD ARGUMENTS" per form, then its
// description indented by four blanks; every line ends with "\n".
std::string WordEntry(const Command& row);

// The "words" command: every word in the order the game registers them, or
// the words named; 1 when a named word is unknown.
int WordsCommand(int argc, char** argv);

}  // namespace kv
