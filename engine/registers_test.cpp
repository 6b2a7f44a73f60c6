// Register commands, conditions and the register file.
#include <locale.h>

#include <set>

#include "engine/errors.h"
#include "engine/test_engine.h"

namespace kv::testing {
namespace {

class Registers : public EngineTest {
 protected:
  // Runs a script whose first line is `line` and that reaches the label L
  // only through a jump: "yes", "no", or "error" when the run failed.
  std::string Jumps(const std::string& line) {
    // Falling through the first line sets "no" and stops at "fim"; only a jump to ":L" reaches the
    // line that sets "yes".
    Script("j", {line, "reg= 12,no", "fim", ":L", "reg= 12,yes"});
    // Clearing register 12 and the reported errors keeps one case's result from leaking into the
    // next.
    Reg(12) = "";
    e.reportedErrors.clear();
    Run("j");
    // Run reports errors instead of throwing them, so an error is seen through the list of
    // reported errors.
    return e.reportedErrors.empty() ? Reg(12) : "error";
  }
  // Executes one line: what it left in register 1, or "error".
  std::string Executes(const std::string& line) {
    Reg(1) = "";
    try {
      // ExecuteLine, unlike Run, lets an EngineError escape, and that is turned into "error" here.
      e.exec.ExecuteLine(line);
    } catch (const EngineError&) {
      return "error";
    }
    return Reg(1);
  }
};

// Cases are matched against this by pointer identity, so a case must use kError itself; a literal
// "error" would be compared as an expected result.
constexpr const char* kError = "error";

TEST_F(Registers, SettingAndComputing) {
  struct Case {
    const char* before;  // register 3
    const char* line;
    const char* after;  // kError: the line fails and register 3 keeps its text
  } cases[] = {
      {"7", "reg+ 3,5", "12"},
      {"12", "reg- 3,20", "-8"},
      {"-8", "reg: 3,3", "-2"},  // cut towards zero
      {"8", "reg: 3,-3", "-2"},
      {"7", "reg* 3,-3", "-21"},
      {" 5", "reg+ 3, 1", "6"},  // leading blanks are allowed
      {"+5", "reg+ 3,1", "6"},
      {"2147483647", "reg+ 3,1", "-2147483648"},  // wraps around
      {"-2147483648", "reg- 3,1", "2147483647"},
      {"65536", "reg* 3,65536", "0"},
      {"-2147483648", "reg: 3,-1", "-2147483648"},
      {"x", "reg+ 3,1", kError},
      {"5", "reg+ 3,x", kError},
      {"5", "reg+ 3,", kError},
      {"5 ", "reg+ 3,1", kError},
      {"2147483648", "reg+ 3,1", kError},
      {"5", "reg: 3,0", kError},
      {"5", "reg+ 999,1", kError},
      {"5", "reg+ x,1", kError},
      {"5", "reg+ -1,1", kError},
      {"abc", "reg= 3,a^b", "a^b"},  // no control codes converted
      {"abc", "reg= 3,a,b", "a"},
      {"abc", "reg= 3", ""},
      {"abc", "reg= 3, x ,y", " x "},
      {"ab", "reg$ 3,cd", "abcd"},
      {"ab", "reg$ 3,#7", "ab"},  // register 7 is empty
      {"  a b \t", "trim 3", "a b"},
      {"abc", "reg= 281,x", kError},
      {"abc", "reg= ,x", kError},
      {"abc", "trim x", kError},
  };
  for (const Case& c : cases) {
    Reg(3) = c.before;
    if (c.after == kError) {
      EXPECT_THROW(e.exec.ExecuteLine(c.line), EngineError) << c.line;
      // A failing line must leave the register's old text, because every handler writes last.
      EXPECT_EQ(Reg(3), c.before) << c.line;
    } else {
      EXPECT_NO_THROW(e.exec.ExecuteLine(c.line)) << c.line;
      EXPECT_EQ(Reg(3), c.after) << c.line;
    }
  }
}

TEST_F(Registers, DecimalQuotient) {
  struct Case {
    char sep;
    const char* reg;
    const char* line;
    const char* after;
  } cases[] = {
      {',', "10", "reg/ 3,4", "2,5"},
      {'.', "10", "reg/ 3,4", "2.5"},
      {',', "8", "reg/ 3,4", "2"},
      {',', "2,5", "reg/ 3,#4", "5"},  // register 4 holds 0,5
      {',', "-7", "reg/ 3,2", "-3,5"},
      {'.', "1", "reg/ 3,3", "0.333333333333333"},
      {'.', "2", "reg/ 3,3", "0.666666666666667"},
      {'.', "1", "reg/ 3,100000", "0.00001"},
      {'.', "1", "reg/ 3,1000000", "1E-6"},
      {'.', "100000000000000", "reg/ 3,1", "100000000000000"},
      {'.', "1000000000000000", "reg/ 3,1", "1E15"},
      {'.', "-1e20", "reg/ 3,4", "-2.5E19"},
      {'.', "0", "reg/ 3,-4", "0"},
      {'.', " 9 ", "reg/ 3,+3", "3"},
      {',', "2.5", "reg/ 3,1", kError},  // '.' is no separator under ','
      {'.', "2,5", "reg/ 3,1", kError},
      {'.', "1", "reg/ 3,0", kError},
      {'.', "1", "reg/ 3,x", kError},
      {'.', "", "reg/ 3,1", kError},
      {'.', "inf", "reg/ 3,1", kError},
  };
  // Set once, before the loop, for the case that divides by register 4.
  Reg(4) = "0,5";
  for (const Case& c : cases) {
    // The separator is set directly on the engine, so each case chooses its own locale convention.
    e.decimalSeparator = c.sep;
    Reg(3) = c.reg;
    if (c.after == kError) {
      EXPECT_THROW(e.exec.ExecuteLine(c.line), EngineError) << c.reg << " " << c.line;
      EXPECT_EQ(Reg(3), c.reg);
    } else {
      EXPECT_NO_THROW(e.exec.ExecuteLine(c.line)) << c.reg << " " << c.line;
      EXPECT_EQ(Reg(3), c.after) << c.reg << " " << c.line;
    }
  }
}

TEST(LocaleDecimalSeparator, FollowsTheEnvironmentWithoutChangingTheProcessLocale) {
  // Records the process's numeric locale, so the test can check at the end that reading the
  // environment left it unchanged.
  std::string before = setlocale(LC_NUMERIC, nullptr);
  const char* old = getenv("LC_ALL");
  std::string saved = old ? old : "";
  setenv("LC_ALL", "C", 1);
  EXPECT_EQ(LocaleDecimalSeparator(), '.');
  EXPECT_EQ(Engine().decimalSeparator, '.');  // an engine takes the locale's
  // A locale that does not exist falls back to '.'.
  setenv("LC_ALL", "xx_NOWHERE.UTF-8", 1);
  EXPECT_EQ(LocaleDecimalSeparator(), '.');
  // Where a Portuguese locale is installed, its separator is the comma.
  setenv("LC_ALL", "pt_BR.UTF-8", 1);
  // The pt_BR assertions run only where newlocale can load that locale, so the test passes on
  // systems without it.
  if (locale_t pt = newlocale(LC_NUMERIC_MASK, "pt_BR.UTF-8", static_cast<locale_t>(0))) {
    freelocale(pt);
    EXPECT_EQ(LocaleDecimalSeparator(), ',');
    EXPECT_EQ(Engine().decimalSeparator, ',');
  }
  // Restores LC_ALL exactly, including its absence, so later tests see the original environment.
  if (old)
    setenv("LC_ALL", saved.c_str(), 1);
  else
    unsetenv("LC_ALL");
  EXPECT_EQ(before, setlocale(LC_NUMERIC, nullptr));
}

TEST_F(Registers, RandomAddition) {
  Reg(4) = "10";
  // An m of 0 or -1 adds nothing, so register 4 stays "10".
  e.exec.ExecuteLine("reg? 4,0");
  EXPECT_EQ(Reg(4), "10");
  e.exec.ExecuteLine("reg? 4,-1");
  EXPECT_EQ(Reg(4), "10");
  std::set<int> seen;
  // In 300 draws each of the seven values is missed with probability (6/7)^300, about 8e-21, so
  // the set should reach all of 10 to 16.
  for (int i = 0; i < 300; ++i) {
    Reg(4) = "10";
    e.exec.ExecuteLine("reg? 4,6");
    seen.insert(ParseInt(Reg(4)));
  }
  EXPECT_EQ(seen, (std::set<int>{10, 11, 12, 13, 14, 15, 16}));
  Reg(4) = "a";
  EXPECT_THROW(e.exec.ExecuteLine("reg? 4,6"), EngineError);
  EXPECT_THROW(e.exec.ExecuteLine("reg? 5,x"), EngineError);

  // Two engines started at different times draw differently.
  Engine a, b;
  std::string da, db;
  for (int i = 0; i < 20; ++i) {
    da += IntText(a.Random(1000000));
    db += IntText(b.Random(1000000));
  }
  EXPECT_NE(da, db);
}

TEST_F(Registers, ConditionsThatJump) {
  Reg(2) = "sim";
  Reg(9) = "abc";
  Reg(10) = "6";
  e.s.posic = "sala";
  e.s.exits[kOeste] = "o";
  struct {
    const char* line;
    const char* result;
  } cases[] = {
      {"ifreg= 2,sim,L", "yes"},    {"ifreg= 2,Sim,L", "no"},    {"ifreg= 2,sim,nada", "no"},
      {"ifreg# 2,sim,L", "no"},     {"ifreg# 2,nao,L", "yes"},   {"ifreg= 2,sim", "no"},
      {"ifreg> 9,5,alto", "no"},    {"ifreg> 9,-1,L", "yes"},  // abc counts as 0
      {"ifreg> 10,5,L", "yes"},     {"ifreg> 10,6,L", "no"},     {"ifreg< 10,7,L", "yes"},
      {"ifreg> x,-1,L", "yes"},     {"ifreg< 999,1,L", "yes"},   {"ifreg> 10,x,L", "yes"},
      {"ifloc= sala,L", "yes"},     {"ifpos= sala,L", "yes"},    {"ifloc= Sala,L", "no"},
      {"ifloc# sala,L", "no"},      {"ifloc# outra,L", "yes"},   {"ifreg= x,sim,L", kError},
      {"ifreg# 999,sim,L", kError}, {"if= 2,sim,goto,L", "yes"}, {"if= 2,nao,goto,L", "no"},
      {"ifles goto,L", "no"},       {"ifoes goto,L", "yes"},     {"ifmod1 goto,L", "yes"},
      {"if~ 2,s,t,goto,L", "yes"},
  };
  for (const auto& c : cases) EXPECT_EQ(Jumps(c.line), c.result) << c.line;
}

TEST_F(Registers, ConditionsThatExecuteTheRestOfTheLine) {
  Reg(2) = "sim";
  Reg(10) = "6";
  e.s.mode = ScreenMode::Picture;
  e.s.exits[kNorte] = "n";
  e.s.exits[kOeste] = "o";
  struct {
    const char* line;
    const char* result;
  } cases[] = {
      {"if= 2,nao,reg=,1,ok", ""},
      {"if= 2,sim,reg=,1,ok", "ok"},
      {"if# 2,nao,reg=,1,ok", "ok"},
      {"if# 2,sim,reg=,1,ok", ""},
      {"if> 10,5,reg=,1,ok", "ok"},
      {"if< 10,6,reg=,1,ok", ""},
      {"if< 10,7,reg$,1,a,b", "a"},
      {"if= 2,sim,if=,2,sim,reg=,1,2x", "2x"},  // conditions nest
      {"if= 2,sim,reg=,1,#2", "sim"},
      {"if= 2,sim", ""},
      {"if= 2,sim,REG=,1,ok", ""},
      {"ifmod1 reg=,1,ok", "ok"},
      {"ifmod2 reg=,1,ok", ""},
      {"ifnor reg=,1,ok", "ok"},
      {"ifsul reg=,1,ok", ""},
      {"ifoes reg=,1,ok", "ok"},
      {"ifles reg=,1,ok", ""},
      {"if~ 2,s,t,reg=,1,ok", "ok"},
      {"if> 2,5,reg=,1,ok", kError},  // "sim" is no number
      {"if> 10,x,reg=,1,ok", kError},
      {"if= x,sim,reg=,1,ok", kError},
      {"if# 999,sim,reg=,1,ok", kError},
  };
  for (const auto& c : cases) EXPECT_EQ(Executes(c.line), c.result) << c.line;
}

TEST_F(Registers, TheLineLeftAfterAConditionHasEmptyArguments) {
  Reg(2) = "sim";
  // Gives register 5 a known text, so the test can show that the nested command empties it.
  e.exec.ExecuteLine("reg= 5,old");
  // The inner command's missing text argument is empty, not left over from the outer line.
  e.exec.ExecuteLine("if= 2,sim,reg=,5");
  EXPECT_EQ(Reg(5), "");
  // Extra arguments after the inner command's own are ignored.
  e.exec.ExecuteLine("if= 2,sim,reg=,5,a,b,c,d,e,f,g");
  EXPECT_EQ(Reg(5), "a");
  e.exec.ExecuteLine("ifmod1 reg$,5,1,2,3,4,5,6,7,8");
  EXPECT_EQ(Reg(5), "a1");
}

TEST_F(Registers, TextRange) {
  struct {
    const char* reg;
    const char* line;
    const char* result;
  } cases[] = {
      {"b", "if~ 6,b,d,goto,L", "yes"},
      {"c", "if~ 6,b,d,goto,L", "yes"},
      {"cat", "if~ 6,b,d,goto,L", "yes"},
      {"d", "if~ 6,b,d,goto,L", "yes"},
      {"d1", "if~ 6,b,d,goto,L", "no"},
      {"a", "if~ 6,b,d,goto,L", "no"},
      {"10", "if~ 6,1,2,goto,L", "yes"},
      {"\xE9", "if~ 6,a,z,goto,L", "no"},  // by code
      {"\xE9", "if~ 6,a,ÿ,goto,L", "yes"},
      {"b", "if~ 250,a,c,goto,L", "no"},
      {"b", "if~ -1,a,c,goto,L", "no"},
      {"b", "if~ x,0,9,goto,L", "yes"},  // no number: register 0, which holds 3
  };
  for (const auto& c : cases) {
    Reg(6) = c.reg;
    // Register 0 is reset each time for the "x" case, whose index falls back to 0.
    Reg(0) = "3";
    EXPECT_EQ(Jumps(c.line), c.result) << c.reg << " " << c.line;
  }
}

TEST_F(Registers, QuotedTextIntoARegister) {
  struct Case {
    const char* mode;
    std::vector<std::string> script;
    const char* reg8;
  } cases[] = {
      {"1",
       {"regtxt= 8,'Primeira parte", "segunda parte' e resto", "reg= 9,depois"},
       "Primeira parte segunda parte"},
      {"1", {"regtxt= 8,'a^b'", "reg= 9,depois"}, "a,b"},
      {"1", {"regtxt= 8,  sem aspas  '", "reg= 9,depois"}, "sem aspas  "},
      {"0", {"regtxt= 8,'a~b§c", "  d~e§f' g", "reg= 9,depois"}, "a b\r\nc d~e§f"},
      {"1", {"regtxt= 8,'um", "dois", "tres'", "reg= 9,depois"}, "um dois tres"},
      {"1", {"regtxt= 8,'a,b", "c'", "reg= 9,depois"}, "a c"},  // "," ends the argument
      {"1", {"reg= 9,depois", "regtxt= 8,'aberto", "fim"}, "aberto fim "},
  };
  for (const Case& c : cases) {
    Script("t", c.script);
    // The screen mode decides how control codes convert: in mode 0 "~" becomes a blank and "§" a
    // line break, while in mode 1 "^" becomes a comma.
    e.s.mode = ModeSetting::Read(c.mode);
    Reg(8) = Reg(9) = "";
    Run("t");
    EXPECT_TRUE(e.reportedErrors.empty());
    // The expected texts are written in UTF-8 in this source, and the registers hold single-byte
    // text, so each one is converted first.
    EXPECT_EQ(Reg(8), Utf8ToCp1252(c.reg8)) << c.script[0];
    // Register 9 proves that the consumed lines were skipped and that the run went on after the
    // text.
    EXPECT_EQ(Reg(9), "depois") << c.script[0];
  }
  Script("t", {"regtxt= 8,'a'", "regtxt+ 8,'b", "c'", "regtxt+ 8,'d^e'"});
  Run("t");
  // "a", then "b" + blank + "c", then "d^e" converted to "d,e" in mode 1, still in effect from the
  // last case.
  EXPECT_EQ(Reg(8), "ab cd,e");
  Script("t", {"regtxt= 999,'a'", "reg= 9,no"});
  Run("t");
  EXPECT_EQ(e.reportedErrors.size(), 1u);
  // Register 9 keeps "depois", so the error stopped the run before "reg= 9,no".
  EXPECT_EQ(Reg(9), "depois");
}

TEST_F(Registers, ResetAndExits) {
  Reg(249) = "x";
  Reg(250) = "kept";
  Reg(280) = "kept too";
  // With the fixture's register count of 250, registers 0 to 249 are emptied and 250 and above are
  // kept.
  e.exec.ExecuteLine("reset regs");
  EXPECT_EQ(std::count(e.s.regs.begin(), e.s.regs.begin() + 250, ""), 250);
  EXPECT_EQ(Reg(250), "kept");
  EXPECT_EQ(Reg(280), "kept too");
  // The count is clamped to the 281 existing registers; the table does not grow.
  e.s.registerCount = 1000;  // more than the table holds
  EXPECT_NO_THROW(e.exec.ExecuteLine("reset regs"));
  EXPECT_EQ(Reg(280), "");
  EXPECT_EQ(e.s.regs.size(), 281u);

  e.s.exits[kSul] = "posic2";
  e.s.exits[kDescer] = "porao";
  struct {
    const char* line;
    int reg;
    const char* value;
  } dirs[] = {{"getdir 4,sul", 4, "posic2"},
              {"getdir 4,descer", 4, "porao"},
              {"getdir 4,norte", 4, ""},
              {"getdir 4,cima", 4, ""},
              {"getdir x,sul", 0, "posic2"}};
  for (const auto& d : dirs) {
    Reg(d.reg) = "";
    if (std::string(d.line) == "getdir 4,cima") Reg(4) = "";
    e.exec.ExecuteLine(d.line);
    EXPECT_EQ(Reg(d.reg), d.value) << d.line;
  }
  // Unlike a non-numeric index, which falls back to register 0, an index beyond the table is an
  // error.
  EXPECT_THROW(e.exec.ExecuteLine("getdir 999,sul"), EngineError);
}

// A register that holds a line break stays one line of the register file, so
// the registers after it keep their places when the file is read back.
TEST_F(Registers, ALineBreakInARegisterKeepsTheFileInStep) {
  e.s.mode = ScreenMode::Picture;
  // The literal is split after "\x0d" so that "b" is not read as part of the hex escape.
  Script("t", {"regtxt= 20,'linha 1§linha 2'", "reg= 21,depois",
               "reg= 22,a\x0d"
               "b"});
  Reg(22) = "";
  Run("t");
  ASSERT_EQ(Reg(20), "linha 1\r\nlinha 2");
  Reg(23) = "x\ny\r\nz\r";
  e.SaveRegisters();
  Lines back = LoadLines(dir / "kelvoria.rgs");
  // Each register is one line of the file, whatever line breaks it holds.
  ASSERT_EQ(back.size(), e.s.regs.size());
  EXPECT_EQ(back, e.RegisterFileLines());
  EXPECT_EQ(back[20], "linha 1\xA7linha 2");
  EXPECT_EQ(back[21], "depois");
  // "\n", "\r\n" and a lone "\r" are each stored as one 0xA7 byte.
  EXPECT_EQ(back[23], "x\xA7y\xA7z\xA7");
  EXPECT_EQ(back[24], Reg(24));
  EXPECT_EQ(back[100], "...");
  // Shown again, the stored "§" is a line break once more.
  EXPECT_EQ(e.ConvertControlCodes(back[20]), Reg(20));
}

}  // namespace
}  // namespace kv::testing
