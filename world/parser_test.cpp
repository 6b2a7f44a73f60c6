// The command line: upper case, table lookups, the answers to unknown
// commands in each mode, the suggestions, and the keys.
#include <gtest/gtest.h>

#include "engine/defaults.h"
#include "engine/errors.h"
#include "engine/linefile.h"
#include "world/game.h"
#include "world/game_fixture.h"
#include "world/parser.h"

namespace kv {
namespace {

// Each test starts from this command table in the game folder, one "phrase|script" per line, and
// with scriptName set to "nenhum", so a changed scriptName shows which script a command ran.
struct ParserTest : GameTest {
  void SetUp() override {
    GameTest::SetUp();
    // The line that starts with "/" never shows among the suggestions below, and the lower-case
    // "abrir a janela" never matches a typed line.
    Table({"ABRIR A PORTA|abrirporta", "abrir a janela|janela", "OLHAR|olhar",
           "/ PEGAR comentado|nada", "PEGAR CHAVE|pegarchave", "PEGAR LIVRO|pegarlivro",
           "INSTRU\xC3\x87\xC3\x95"
           "ES|instrucoes",
           "A\xC3\x87\xC3\x83O|acao"});
    g.s.scriptName = "nenhum";
  }

  // Every test must end with no reported error, so a test that expects one has to check it and
  // clear the list itself.
  void TearDown() override { EXPECT_EQ(g.reportedErrors, Lines{}); }

  // The lines are written in Windows-1252, the code page UpperCaseAccented works in, and they
  // replace any table already saved.
  void Table(const std::vector<std::string>& utf8) {
    Lines lines;
    for (const std::string& l : utf8) lines.push_back(Utf8ToCp1252(l));
    SaveLines(g.s.GamePath("comandos.scx"), lines);
  }

  // Types a line into the command line and presses Enter.
  void Type(const std::string& utf8) {
    g.d.Input.text = Utf8ToCp1252(utf8);
    g.Act([this] { SubmitCommand(g); });
  }
  // A key goes down before it comes up, so each Release plays clk3.wav once: the six releases of
  // FunctionKeys give six sounds, while Type plays none.
  void Release(Key key) {
    g.Act([this, key] {
      InputKeyDown(g);
      InputKeyUp(g, key);
    });
  }
  std::string Def(int n) { return g.s.Def(n); }
};

// The text is written in UTF-8 and both sides are converted to Windows-1252 before they are
// compared.
TEST(UpperCaseAccented, LettersAndTheFourteenAccentedOnes) {
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      {"abrir a porta", "ABRIR A PORTA"},
      {"a\xC3\xA7\xC3\xA3o", "A\xC3\x87\xC3\x83O"},
      {"\xC3\xA7\xC3\xA0\xC3\xA1\xC3\xA2\xC3\xA3\xC3\xA9\xC3\xAA\xC3\xAD\xC3\xB3\xC3\xB4\xC3\xB5"
       "\xC3\xBA\xC3\xBC\xC3\xB1",
       "\xC3\x87\xC3\x80\xC3\x81\xC3\x82\xC3\x83\xC3\x89\xC3\x8A\xC3\x8D\xC3\x93\xC3\x94\xC3\x95"
       "\xC3\x9A\xC3\x9C\xC3\x91"},
      // Letters outside the fourteen, digits and signs stay as they are.
      {"\xC3\xA8\xC3\xAE\xC3\xB6\xC3\xBF 1,2-z!", "\xC3\xA8\xC3\xAE\xC3\xB6\xC3\xBF 1,2-Z!"},
      {"J\xC3\x81 \xC3\x89", "J\xC3\x81 \xC3\x89"},
  };
  // Case four: è, î, ö and ÿ are not among the fourteen, so only z changes; case five is already
  // in capitals and stays as it is.
  for (const Case& k : cases)
    EXPECT_EQ(UpperCaseAccented(Utf8ToCp1252(k.in)), Utf8ToCp1252(k.out)) << k.in;
}

// A null script means that no phrase matches, so the Picture mode answer, Def(def::Unknown), goes
// into Msg.
TEST_F(ParserTest, TypedLinesMatchWholePhrasesInUpperCase) {
  struct Case {
    const char* typed;
    const char* script;
  };
  const Case cases[] = {
      {"abrir a porta", "abrirporta"}, {"  olhar \t", "olhar"}, {"a\xC3\xA7\xC3\xA3o", "acao"},
      {"abrir a janela", nullptr},  // the table's phrase is not in upper case
      {"abrir porta", nullptr},     // nothing is left out of the line
      {"olhar a sala", nullptr},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.typed);
    g.s.mode = ScreenMode::Picture;
    g.s.scriptName = "nenhum";
    g.d.Msg.text.clear();
    Type(k.typed);
    EXPECT_EQ(g.s.scriptName, k.script ? k.script : "nenhum");
    EXPECT_EQ(g.d.Msg.text, k.script ? "" : Def(def::Unknown));
    EXPECT_EQ(g.d.Input.text, "");
  }
  // lastCommand keeps the last line typed, trimmed and in upper case.
  EXPECT_EQ(g.s.lastCommand, "OLHAR A SALA");
}

// The second word is whatever lies between the first blank and the next: in "a  b" the blanks sit
// at 1 and 2, so substr(2, 0) gives "".
TEST_F(ParserTest, FirstAndSecondWordsOfTheCommand) {
  struct Case {
    const char* typed;
    const char* first;
    const char* second;
  };
  const Case cases[] = {
      {"abrir a porta velha", "ABRIR", "A"},
      {"olhar", "OLHAR", ""},
      {"pegar livro", "PEGAR", "LIVRO"},
      {"a  b", "A", ""},
  };
  for (const Case& k : cases) {
    Type(k.typed);
    EXPECT_EQ(g.s.firstWord, k.first) << k.typed;
    EXPECT_EQ(g.s.secondWord, k.second) << k.typed;
  }
}

// Going by these expectations, mode "0" writes the answer on the page MsgMd0, "1" writes it in
// Msg, "2" runs the error script "errocmd", and "3" does nothing.
TEST_F(ParserTest, UnknownCommandIsAnsweredByMode) {
  struct Case {
    const char* mode;
    const char* msg;
    const char* page;
    const char* script;
  };
  const std::string unknown = Def(def::Unknown);
  const Case cases[] = {
      {"0", "", unknown.c_str(), "nenhum"},
      {"1", unknown.c_str(), "old", "nenhum"},
      {"2", "", "old", "errocmd"},
      {"3", "", "old", "nenhum"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.mode);
    g.s.mode = ModeSetting::Read(k.mode);
    g.s.scriptName = "nenhum";
    g.d.Msg.text.clear();
    g.d.MsgMd0.text = "old";
    Type("xyz");
    EXPECT_EQ(g.d.Msg.text, k.msg);
    EXPECT_EQ(g.d.MsgMd0.text, k.page);
    EXPECT_EQ(g.s.scriptName, k.script);
    EXPECT_EQ(g.d.Input.text, "");
  }
}

// Only phrases that hold the typed first and second words are suggested, so "pegar livro velho" is
// matched on PEGAR and LIVRO alone.
TEST_F(ParserTest, FullTextPageSuggestsPhrasesWithTheTypedWords) {
  g.s.mode = ScreenMode::FullText;
  const std::string heading = Def(def::SuggestHeading) + "\r\n\r\n";
  Type("pegar");
  EXPECT_EQ(g.d.MsgMd0.text, heading + "PEGAR CHAVE\r\nPEGAR LIVRO\r\n");
  Type("pegar livro velho");
  EXPECT_EQ(g.d.MsgMd0.text, heading + "PEGAR LIVRO\r\n");

  // At most twelve suggestions.
  std::vector<std::string> many;
  // Fifteen phrases replace the table, and only the first twelve, in table order, are suggested.
  for (int i = 0; i < 15; ++i) many.push_back("USAR " + std::to_string(i) + "|s");
  Table(many);
  Type("usar");
  std::string expected = heading;
  for (int i = 0; i < 12; ++i) expected += "USAR " + std::to_string(i) + "\r\n";
  EXPECT_EQ(g.d.MsgMd0.text, expected);
}

// An empty line returns before lastCommand is set, and it runs posic only when posic is set.
TEST_F(ParserTest, EmptyEnterLooksAroundAgain) {
  for (const char* line : {"", "   "}) {
    SCOPED_TRACE(std::string("[") + line + "]");
    g.s.mode = ScreenMode::FullText;
    g.s.posic = "posic3";
    g.s.scriptName = "nenhum";
    g.d.MsgMd0.text = "old";
    g.s.lastCommand = "OLHAR";
    Type(line);
    EXPECT_EQ(g.s.scriptName, "posic3");
    EXPECT_EQ(g.s.lastCommand, "OLHAR");

    g.s.mode = ScreenMode::Picture;
    g.s.posic.clear();
    g.s.scriptName = "nenhum";
    g.d.Msg.text = "old";
    Type(line);
    EXPECT_EQ(g.s.scriptName, "nenhum");
    EXPECT_EQ(g.d.Msg.text, "old");
  }
}

// The call is made outside Act, so the EngineError from the lookup reaches the test. It is thrown
// before Input is cleared, so the typed line stays for another try.
TEST_F(ParserTest, UnreadableCommandTableEndsTheCommandAndKeepsTheLine) {
  RemoveFile(g.s.GamePath("comandos.scx"));
  g.d.Input.text = "OLHAR";
  EXPECT_THROW(SubmitCommand(g), EngineError);
  EXPECT_EQ(g.d.Input.text, "OLHAR");
}

// F3 with no command yet leaves the line empty. F1 submits Def(def::KeyF1), which by default
// matches the INSTRUÇÕES phrase.
TEST_F(ParserTest, FunctionKeys) {
  g.s.mode = ScreenMode::Picture;
  Release(Key::F3);  // nothing submitted yet
  EXPECT_EQ(g.d.Input.text, "");

  Release(Key::F1);
  EXPECT_EQ(g.s.scriptName, "instrucoes");
  EXPECT_EQ(g.s.lastCommand, Def(def::KeyF1));

  // F2 has no phrase in the table: the usual answer.
  Release(Key::F2);
  EXPECT_EQ(g.s.lastCommand, Def(def::KeyF2));
  EXPECT_EQ(g.d.Msg.text, Def(def::Unknown));

  Type("olhar");
  // F3 only fills the line and runs nothing, and Enter then submits it.
  g.s.scriptName = "nenhum";
  Release(Key::F3);
  EXPECT_EQ(g.d.Input.text, "OLHAR");
  EXPECT_EQ(g.s.scriptName, "nenhum");
  Release(Key::Enter);
  EXPECT_EQ(g.s.scriptName, "olhar");

  g.s.defs[def::KeyF4] = "PEGAR CHAVE";
  Release(Key::F4);
  EXPECT_EQ(g.s.scriptName, "pegarchave");
  EXPECT_EQ(rec.trace, std::vector<std::string>(6, "sound clk3.wav"));
}

// An exit set for another direction, (dir + 1) % 4, does not help. With no exit in this direction
// nothing runs and the half-typed line stays; once the exit is set, the line is cleared and posic2
// runs.
TEST_F(ParserTest, ArrowKeysTakeTheMainExits) {
  struct Case {
    Key key;
    Direction dir;
  };
  for (const Case& k : {Case{Key::Up, kNorte}, Case{Key::Down, kSul}, Case{Key::Right, kLeste},
                        Case{Key::Left, kOeste}}) {
    SCOPED_TRACE(static_cast<int>(k.dir));
    g.s.exits = {};
    g.s.scriptName = "nenhum";
    g.d.Input.text = "ABRIR A PO";
    // Another exit set does not help.
    g.s.exits[(k.dir + 1) % 4] = "outro";
    Release(k.key);
    EXPECT_EQ(g.s.scriptName, "nenhum");
    EXPECT_EQ(g.d.Input.text, "ABRIR A PO");

    g.s.exits[k.dir] = "posic2";
    Release(k.key);
    EXPECT_EQ(g.s.scriptName, "posic2");
    EXPECT_EQ(g.d.Input.text, "");
  }
}

// Here Shown(Input) follows Input.visible: the focus moves only while the command line shows.
TEST_F(ParserTest, KeysAndPageTextBringTheFocusToTheShownCommandLine) {
  g.d.Input.visible = false;
  g.d.focus = "MsgMd0";
  FullTextPageEvent(g);
  EXPECT_EQ(g.d.focus, "MsgMd0");
  g.d.Input.visible = true;
  FullTextPageEvent(g);
  EXPECT_EQ(g.d.focus, "Input");
}

}  // namespace
}  // namespace kv
