#include "tools/kvtool/words.h"

#include <gtest/gtest.h>

namespace kv {
namespace {

void Nothing(Call&) {}
const Command kShown[] = {
    {"eco", Nothing,
     Forms{{Arg::Keyword("what", "a|b")},
           {Arg::Register("n").Optional("0"), Arg::Number("v").Or("7"),
            Arg::Colour("colour").Optional(), Arg::Number("x").Or("0").Also("$"), Arg::Text("t"),
            Arg::Command("command")}},
     "Does it."},
    {"fim", Nothing, {}, "Ends it."},
};

// An author reads each form of a word, what may be left out and what it
// then counts as, and the word's description.
TEST(Words, AnEntryShowsEachFormAndTheDescription) {
  EXPECT_EQ(WordEntry(kShown[0]),
            "eco a|b\n"
            "eco [n=0],[v=7],[colour],[x|$=0],t,command,...\n"
            "    Does it.\n");
  EXPECT_EQ(WordEntry(kShown[1]), "fim\n    Ends it.\n");
}

}  // namespace
}  // namespace kv
