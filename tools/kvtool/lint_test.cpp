#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include <unistd.h>

#include "engine/linefile.h"
#include "engine/scratch_folder.h"
#include "tools/kvtool/lint.h"
#include "tools/kvtool/lint_words.h"
#include "world/game.h"

namespace kv {
namespace {

namespace fs = std::filesystem;

std::string SourceDir() {
  const char* root = std::getenv("KV_SOURCE_DIR");
  return root ? root : ".";
}

// Lint's list against the tables the game registers: a word that a table
// gains must reach the list, and a listed word that no table has must be one
// of a part still being built.
TEST(LintWords, AgreeWithTheGameTables) {
  Game game;
  std::set<std::string> registered;
  for (const std::string& w : game.dispatch.Words()) registered.insert(w);
  ASSERT_FALSE(registered.empty());
  for (const std::string& w : registered)
    EXPECT_NE(FindCommandSyntax(w), nullptr)
        << "\"" << w << "\" has a handler; add it to lint_words.cpp";

  std::set<std::string> listed;
  for (const CommandSyntax& c : CommandWords()) {
    EXPECT_TRUE(listed.insert(c.word).second) << "\"" << c.word << "\" is listed twice";
    if (!c.beingBuilt) {
      EXPECT_TRUE(registered.count(c.word))
          << "\"" << c.word << "\" is listed as built but no table registers it";
    }
  }
}

// The author's round: a copy of the demo game lints clean; a misspelt
// command word, a missing picture and a script saved as UTF-8 are each
// reported at their file and line, and nothing else is.
class DemoCopy : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(scratch_.path().empty());
    fs::copy(SourceDir() + "/game", dir_, fs::copy_options::recursive);
  }

  Lines Read(const std::string& name) {
    Lines lines;
    EXPECT_TRUE(ReadLines((dir_ / name).string(), lines)) << name;
    return lines;
  }
  void Write(const std::string& name, const std::string& bytes) {
    std::ofstream((dir_ / name).string(), std::ios::binary | std::ios::trunc) << bytes;
  }
  // Every finding as "FILE:LINE: error|warning".
  std::multiset<std::string> Findings() {
    std::multiset<std::string> out;
    for (const LintFinding& f : LintGame(dir_.string(), "kelvoria"))
      out.insert(f.file + ":" + std::to_string(f.line) + (f.error ? ": error" : ": warning"));
    return out;
  }

  kv::testing::ScratchFolder scratch_;
  const fs::path dir_ = scratch_.path();
};

TEST_F(DemoCopy, ReportsEachFaultAtItsFileAndLine) {
  ASSERT_TRUE(Findings().empty());

  // A command word with two letters swapped.
  Lines vila = Read("vila.scx");
  int misspelt = -1;
  for (size_t i = 0; i < vila.size() && misspelt < 0; ++i)
    if (vila[i].rfind("display= ", 0) == 0) {
      vila[i].replace(0, 8, "dispaly=");
      misspelt = static_cast<int>(i) + 1;
    }
  ASSERT_GT(misspelt, 0);
  std::string bytes;
  for (const std::string& l : vila) bytes += l + "\r\n";
  Write("vila.scx", bytes);

  // A picture that a script shows, gone.
  int shown = -1;
  Lines casa = Read("casa.scx");
  for (size_t i = 0; i < casa.size() && shown < 0; ++i)
    if (casa[i] == "display= casa.jpg,tel,0,0") shown = static_cast<int>(i) + 1;
  ASSERT_GT(shown, 0);
  fs::remove(dir_ / "casa.jpg");

  // A script saved as UTF-8 by an editor: each line with an accented letter.
  Lines praia = Read("praia.scx");
  std::set<int> accented;
  bytes.clear();
  for (size_t i = 0; i < praia.size(); ++i) {
    const std::string utf8 = Cp1252ToUtf8(praia[i]);
    if (utf8 != praia[i]) accented.insert(static_cast<int>(i) + 1);
    bytes += utf8 + "\r\n";
  }
  ASSERT_FALSE(accented.empty());
  Write("praia.scx", bytes);

  std::multiset<std::string> expected = {"vila.scx:" + std::to_string(misspelt) + ": error",
                                         "casa.scx:" + std::to_string(shown) + ": error"};
  for (int line : accented) expected.insert("praia.scx:" + std::to_string(line) + ": error");
  EXPECT_EQ(Findings(), expected);
}

TEST(LintHint, NearestWordIgnoresCaseFirst) {
  const struct {
    const char* typed;
    const char* nearest;
  } cases[] = {{"FIM", "fim"},           {"Goto", "goto"},
               {"dispaly=", "display="}, {"linktell=", "linktel="},
               {"regtxt", "regtxt="},    {"chuva", "chuva="}};
  for (const auto& c : cases) EXPECT_EQ(NearestCommandWord(c.typed), c.nearest) << c.typed;
}

}  // namespace
}  // namespace kv
