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
#include "world/game.h"

namespace kv {
namespace {

namespace fs = std::filesystem;

std::string SourceDir() {
  const char* root = std::getenv("KV_SOURCE_DIR");
  return root ? root : ".";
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
  // The findings about one file, as "LINE: TEXT", checked by `words`.
  std::vector<std::string> FindingsOf(const std::string& file,
                                      const Dispatch& words = GameCommands()) {
    std::vector<std::string> out;
    for (const LintFinding& f : LintGame(dir_.string(), "kelvoria", words))
      if (f.file == file) out.push_back(std::to_string(f.line) + ": " + f.text);
    return out;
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

// A word of several forms is checked by the form its arguments select; a
// condition's command, a text that runs on over lines and a command table
// are checked as their rows say.
TEST_F(DemoCopy, EachArgumentIsCheckedAsItsWordsRowSays) {
  Write("formas.scx",
        "reset objs,armario\r\n"
        "reset mapa,armario\r\n"
        "hud= nada.bmp\r\n"
        "hud= 10,abc\r\n"
        "chuva= mask,nada.bmp\r\n"
        "chuva= mask,off\r\n"
        "display= nada.png,tel,0,0,10,zz\r\n"
        "display= texto,tel,0,0,10,zz\r\n"
        "showobj= chave,tit,tel,0,0,0,0,0,zz\r\n"
        "showobj= chave,tit,msg,0,0,0,0,0,zz\r\n"
        "defpainel= nada.png,on,abc\r\n"
        "if= 1,a,hud=,nada.bmp\r\n"
        "regtxt= 5,'um @a|nada| e\r\n"
        "dois @b|outra|' reg= 300\r\n"
        "msg= a,@c|nada|,zz\r\n"
        "scriptcmd= verbos\r\n");
  const std::vector<std::string> expected = {
      "1: object file \"armario.obj\" does not exist",
      "3: picture \"nada.bmp\" does not exist",
      "5: picture \"nada.bmp\" does not exist",
      "7: picture \"nada.png\" does not exist",
      "8: argument 6 of \"display=\" is no colour text (six hexadecimal digits, red first): "
      "\"zz\"",
      "9: argument 9 of \"showobj=\" is no colour text (six hexadecimal digits, red first): "
      "\"zz\"",
      "11: picture \"nada.png\" does not exist",
      "11: argument 3 of \"defpainel=\" is no whole number: \"abc\"",
      "12: picture \"nada.bmp\" does not exist",
      "13: script \"nada\" does not exist (named by a link)",
      "14: script \"outra\" does not exist (named by a link)",
      "16: command table \"verbos.scx\" does not exist",
  };
  EXPECT_EQ(FindingsOf("formas.scx"), expected);
}

// A word added for a test: its row and its handler are all it takes to run
// it, to name its arguments in errors and to lint it.
void Eco(Call& c) { c.Reg(c.RegIndex(1)) = IntText(c.Int(2)); }
const Command kEcoWords[] = {
    {"eco=",
     Eco,
     {Arg::Register("n"), Arg::Number("v"), Arg::Picture("picture").Optional()},
     "Register n becomes v."}};

TEST_F(DemoCopy, ANewWordNeedsOnlyItsRowAndItsHandler) {
  Game game;
  game.dispatch.Register(kEcoWords);
  game.s.scriptName = "sala";
  game.Act([&] { game.exec.ExecuteLine("eco= 3,7"); });
  EXPECT_EQ(game.s.regs.at(3), "7");
  game.Act([&] { game.exec.ExecuteLine("eco= 3,x"); });
  ASSERT_EQ(game.reportedPlaces.size(), 1u);
  EXPECT_EQ(game.reportedPlaces[0], "sala:1: eco= 3,x (argument 2 of eco=)");

  Dispatch words;
  RegisterEngineCommands(words);
  RegisterWorldCommands(words);
  words.Register(kEcoWords);
  Write("eco.scx", "eco= 3,7,casa.jpg\r\neco= 3,x\r\neco= 3,7,nada.png\r\neco 3,7\r\n");
  const std::vector<std::string> expected = {
      "2: argument 2 of \"eco=\" is no whole number: \"x\"",
      "3: picture \"nada.png\" does not exist",
      "4: unknown command word \"eco\" (nearest known word: \"eco=\")",
  };
  EXPECT_EQ(FindingsOf("eco.scx", words), expected);
  // The game's own words do not have it.
  EXPECT_EQ(FindingsOf("eco.scx").front().rfind("1: unknown command word \"eco=\"", 0), 0u);
}

TEST(LintHint, NearestWordIgnoresCaseFirst) {
  const struct {
    const char* typed;
    const char* nearest;
  } cases[] = {{"FIM", "fim"},           {"Goto", "goto"},
               {"dispaly=", "display="}, {"linktell=", "linktel="},
               {"regtxt", "regtxt="},    {"chuva", "chuva="}};
  for (const auto& c : cases)
    EXPECT_EQ(NearestCommandWord(c.typed, GameCommands()), c.nearest) << c.typed;
}

}  // namespace
}  // namespace kv
