// The game folder and names, the definitions table and its commands, and the
// command table.
#include <unistd.h>

#include "engine/defaults.h"
#include "engine/errors.h"
#include "engine/test_engine.h"

namespace kv::testing {
namespace {

TEST(GameFolder, NamesAndUrlFromTheProgramPath) {
  struct Case {
    std::string program, folder, name, url;
  } cases[] = {
      {"/home/ana/Jogos/Meu Jogo/kelvoria", "/home/ana/Jogos/Meu Jogo/", "kelvoria",
       "file:///home/ana/Jogos/Meu%20Jogo/"},
      {"/opt/kv/kelvoria.exe", "/opt/kv/", "kelvoria", "file:///opt/kv/"},
      // Only ".exe" is an extension to drop: Linux programs have none.
      {"/opt/kv/kv.bin", "/opt/kv/", "kv.bin", "file:///opt/kv/"},
      {"/opt/kv/jogo", "/opt/kv/", "jogo", "file:///opt/kv/"},
      {"C:\\Jogos\\Meu Jogo\\kelvoria.exe", "C:\\Jogos\\Meu Jogo\\", "kelvoria",
       "file:///C|/Jogos/Meu%20Jogo/"},
  };
  for (const Case& c : cases) {
    // A fresh Engine per case, so no folder or name is left over from an earlier case.
    Engine e;
    e.SetProgramPath(c.program);
    EXPECT_EQ(e.s.programFolder, c.folder) << c.program;
    EXPECT_EQ(e.s.gameFolder, c.folder) << c.program;
    EXPECT_EQ(e.s.programName, c.name) << c.program;
    EXPECT_EQ(e.s.gameName, c.name) << c.program;
    EXPECT_EQ(e.s.gameFolderUrl, c.url) << c.program;
  }
}

// A path without a folder, or one starting with "./", gets the working folder in front;
// "jogo/kelvoria" keeps its relative folder after it.
TEST(GameFolder, ARelativeProgramPathNamesTheWorkingFolder) {
  char cwd[4096];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  // getcwd returns no trailing "/" except for the root itself, so one is added only when the
  // folder is not "/", as SetProgramPath does.
  std::string here = std::string(cwd) + (std::string(cwd) == "/" ? "" : "/");
  for (std::string program : {"kelvoria", "./kelvoria"}) {
    Engine e;
    e.SetProgramPath(program);
    EXPECT_EQ(e.s.gameFolder, here) << program;
    EXPECT_EQ(e.s.gameFolderUrl, "file://" + ReplaceAll(here, " ", "%20")) << program;
  }
  Engine e;
  e.SetProgramPath("jogo/kelvoria");
  EXPECT_EQ(e.s.gameFolder, here + "jogo/");
}

// Spot checks at both ends of each table and at texts with blanks, brackets and accents; the
// accented texts are expected either through Utf8ToCp1252 or as Windows-1252 bytes.
TEST(BuiltinTables, DefaultsAndTheirLengths) {
  const Lines& d = BuiltinDefs();
  ASSERT_EQ(d.size(), 101u);
  EXPECT_EQ(d[4], "kelvoria");
  EXPECT_EQ(d[7], "posic1");
  EXPECT_EQ(d[17], "comandos");
  EXPECT_EQ(d[41], "Courier New");
  EXPECT_EQ(d[63], "[ ]");
  EXPECT_EQ(d[73], Utf8ToCp1252("Perdão, não entendi."));
  EXPECT_EQ(d[76],
            "INSTRU\xC7\xD5"
            "ES");
  EXPECT_EQ(d[88], "NA");
  EXPECT_EQ(d[99], "- 99 -");
  EXPECT_EQ(d[100], "---");

  // The empty registers 7, 24, 48, 68, 80, 110 and 280 lie in gaps between the ranges of MakeRegs,
  // and 39 and 47 are the two ends of a single range.
  const Lines& r = BuiltinRegs();
  ASSERT_EQ(r.size(), 281u);
  struct {
    int n;
    const char* v;
  } regs[] = {{0, "3"},     {2, "1"},  {7, ""},   {13, "-"},          {24, ""},
              {39, "0"},    {47, "0"}, {48, ""},  {59, "kvr01d.jpg"}, {65, "Seus objetos:"},
              {68, ""},     {73, "*"}, {79, "0"}, {80, ""},           {100, "..."},
              {109, "..."}, {110, ""}, {280, ""}};
  for (const auto& c : regs) EXPECT_EQ(r[c.n], c.v) << c.n;
}

class Definitions : public EngineTest {};

TEST_F(Definitions, AMissingOrEmptyFileGivesTheBuiltinLines) {
  // SetUp loaded them with no file at all.
  EXPECT_EQ(e.s.defs, BuiltinDefs());
  EXPECT_EQ(e.log.front(), "debug: Defs criado com sucesso");
  EXPECT_TRUE(e.reportedErrors.empty());
  EXPECT_EQ(e.s.gameName, "kelvoria");
  EXPECT_EQ(e.s.registerCount, 250);
  EXPECT_EQ(e.s.iniScp, "start");
  EXPECT_EQ(e.s.scriptName, "posic1");
  EXPECT_EQ(e.s.objeto, "chave");

  // An existing but empty file also falls back, and replaces whatever the table held before, here
  // {"x"}.
  SaveLines(dir / "kelvoria.ini", {});
  e.s.defs = {"x"};
  e.LoadStartupDefs();
  EXPECT_EQ(e.s.defs, BuiltinDefs());
}

// Def and DefOn accept any index, negative ones included, while DefInt on a line past the end
// throws EngineError.
TEST_F(Definitions, ReadsPastTheEndAreEmpty) {
  for (int n : {101, 103, 106, 5000, -1}) {
    EXPECT_EQ(e.s.Def(n), "") << n;
    EXPECT_FALSE(e.s.DefOn(n)) << n;
  }
  EXPECT_THROW(e.s.DefInt(105), EngineError);
}

TEST_F(Definitions, VariablesComeFromTheFile) {
  Lines d = BuiltinDefs();
  d.resize(107);
  d[4] = "outro";
  d[5] = "12";
  d[6] = "ini";
  d[7] = "scp";
  d[8] = "ret";
  d[9] = "obj";
  d[10] = "pos";
  d[103] = " *";  // a flag with a blank is off
  d[104] = "*";
  SaveLines(dir / "kelvoria.ini", d);
  e.LoadStartupDefs();
  EXPECT_EQ(e.s.defs, d);
  EXPECT_EQ(e.s.gameName, "outro");
  EXPECT_EQ(e.s.registerCount, 12);
  EXPECT_EQ(e.s.iniScp + e.s.scriptName + e.s.retScp + e.s.objeto + e.s.posic, "iniscpretobjpos");
  EXPECT_FALSE(e.s.DefOn(103));
  EXPECT_TRUE(e.s.DefOn(104));
}

TEST_F(Definitions, ARegisterCountThatIsNoNumberIsReportedWithFileAndLine) {
  Lines d = BuiltinDefs();
  d[5] = "duzentos";
  d[10] = "posic7";
  SaveLines(dir / "kelvoria.ini", d);
  e.LoadStartupDefs();
  ASSERT_EQ(e.reportedErrors.size(), 1u);
  const std::string& msg = e.reportedErrors[0];
  EXPECT_NE(msg.find(dir / "kelvoria.ini"), std::string::npos) << msg;
  EXPECT_NE(msg.find("Linha 5"), std::string::npos) << msg;
  EXPECT_NE(msg.find("duzentos"), std::string::npos) << msg;
  // The program goes on with the count it had and the other variables.
  EXPECT_EQ(e.s.registerCount, 250);
  EXPECT_EQ(e.s.posic, "posic7");
}

// "^" becomes a comma, "~" becomes a blank in mode "0" as in "1", a real comma ends the argument
// so "a,b" keeps only "a", and a missing second argument empties the line.
TEST_F(Definitions, Defini) {
  e.s.defs.resize(107);
  struct Case {
    std::string mode, line;
    int index;
    std::string value;  // expected text of line `index`
  } cases[] = {
      {"1", "defini= 18,000000", 18, "000000"},
      {"1", "defini= 72,Sair~agora", 72, "Sair agora"},
      {"0", "defini= 72,Sair~agora", 72, "Sair agora"},
      {"1", "defini= 72,a^b", 72, "a,b"},
      {"1",
       "defini= 72,a\xA7"
       "b",
       72,
       "a\xA7"
       "b"},  // "§" is not converted here
      {"1", "defini= 72,a,b", 72, "a"},
      {"1", "defini= 106,*", 106, "*"},
      {"1", "defini= 72", 72, ""},
  };
  for (const Case& c : cases) {
    e.s.mode = ModeSetting::Read(c.mode);
    e.exec.ExecuteLine(c.line);
    EXPECT_EQ(e.s.Def(c.index), c.value) << c.line;
  }
  // Outside the table or no number: nothing changes, nothing is said.
  const Lines before = e.s.defs;
  // 107 and 200 lie past the resized table and -1 before it; for "x", "" and "1x" IntOr falls back
  // to -1, so Defini returns without writing.
  for (const char* line : {"defini= 107,x", "defini= 200,x", "defini= -1,x", "defini= x,y",
                           "defini= ,y", "defini= 1x,y"})
    e.exec.ExecuteLine(line);
  EXPECT_EQ(e.s.defs, before);
  // Defini never grows the table.
  EXPECT_EQ(e.s.defs.size(), 107u);
}

TEST_F(Definitions, WriteBackPutsTheVariablesIntoTheirLines) {
  e.s.gameName = "outro";
  e.s.registerCount = 300;
  e.s.iniScp = "i";
  e.s.scriptName = "s";
  e.s.retScp = "r";
  e.s.objeto = "o";
  e.s.posic = "p";
  e.WriteBackDefs(-5, 40, 900, 420);
  Lines expected = BuiltinDefs();
  const char* values[] = {"-5", "40", "750", "551", "outro", "300", "i",
                          "s",  "r",  "o",   "p",   "900",   "420"};
  for (int i = 0; i < 13; ++i) expected[i] = values[i];
  EXPECT_EQ(e.s.defs, expected);
  // A table too short for them grows to hold them.
  e.s.defs = {"a"};
  // A one-line table is grown to 13 lines before the writes, and the lines it did not hold before
  // come out as empty strings.
  e.WriteBackDefs(1, 2, 3, 4);
  ASSERT_EQ(e.s.defs.size(), 13u);
  EXPECT_EQ(e.s.defs[10], "p");
  EXPECT_EQ(e.s.defs[12], "4");
}

class CommandTable : public EngineTest {
 protected:
  void Table(const std::vector<std::string>& lines) { Script("comandos", lines); }
};

// The phrase is trimmed of blanks and compared case-sensitively, the first equal line wins over
// the later "outra", the script is everything after the first "|", trimmed ("a|b"), and an unknown
// phrase gives an empty script.
TEST_F(CommandTable, FindsTheFirstEqualPhrase) {
  Table({"ABRIR|nada", "  ABRIR PORTA  |  abrir  ", "ABRIR PORTA|outra", "sem barra", "|vazio",
         "FECHAR|a|b", "/SECRETO|segredo"});
  struct {
    const char* phrase;
    const char* script;
  } cases[] = {{"ABRIR PORTA", "abrir"}, {"ABRIR", "nada"},       {"abrir porta", ""},
               {"", "sem barra"},  // a line without "|" has an empty phrase
               {"FECHAR", "a|b"},        {"/SECRETO", "segredo"}, {"OUTRA", ""}};
  for (const auto& c : cases) EXPECT_EQ(e.FindCommandScript(c.phrase), c.script) << c.phrase;
}

// Phrases that hold both words come in table order, each ending in "\r\n", with their trailing
// blanks kept. Lines starting with "/" and lines with an empty phrase are skipped, an empty first
// word gives nothing, and the list stops at twelve, so only PORTA 0 to 10 follow the first match.
TEST_F(CommandTable, SuggestsAtMostTwelvePhrasesThatHoldTheWords) {
  std::vector<std::string> lines = {"/ABRIR PORTA|x", "|PORTA", "ABRIR O BAU|b",
                                    "ABRIR A PORTA  |a"};
  for (int i = 0; i < 20; ++i) lines.push_back("PORTA " + std::to_string(i) + "|p");
  Table(lines);
  EXPECT_EQ(e.SuggestCommands("ABRIR", "PORTA"), "ABRIR A PORTA  \r\n");
  EXPECT_EQ(e.SuggestCommands("ABRIR", ""), "ABRIR O BAU\r\nABRIR A PORTA  \r\n");
  std::string expected = "ABRIR A PORTA  \r\n";
  for (int i = 0; i < 11; ++i) expected += "PORTA " + std::to_string(i) + "\r\n";
  EXPECT_EQ(e.SuggestCommands("PORTA", ""), expected);
  EXPECT_EQ(e.SuggestCommands("", "PORTA"), "");
  EXPECT_EQ(e.SuggestCommands("porta", ""), "");
}

// scriptcmd= and scpcmd= without a name keep the table set by the case before; defcom= without a
// name sets an empty name.
TEST_F(CommandTable, CommandsThatNameTheTable) {
  struct {
    const char* line;
    const char* table;
  } cases[] = {{"scriptcmd= novos", "novos"}, {"scriptcmd=", "novos"},
               {"scpcmd= outros", "outros"},  {"scpcmd=", "outros"},
               {"defcom= mais", "mais"},      {"defcom=", ""}};
  for (const auto& c : cases) {
    e.exec.ExecuteLine(c.line);
    EXPECT_EQ(e.s.commandTable, c.table) << c.line;
  }
  // An empty name reads the file ".scx"; a table that cannot be opened fails.
  Script("", {"X|y"});
  EXPECT_EQ(e.FindCommandScript("X"), "y");
  // No "nenhum" table was written, so the lookup and the suggestions both throw instead of
  // returning empty.
  e.s.commandTable = "nenhum";
  EXPECT_THROW(e.FindCommandScript("X"), EngineError);
  EXPECT_THROW(e.SuggestCommands("X", ""), EngineError);
}

}  // namespace
}  // namespace kv::testing
