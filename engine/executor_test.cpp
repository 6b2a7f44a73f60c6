// The statement executor: the line and argument grammar, control codes, link
// parameters and quoted text.
#include "engine/errors.h"
#include "engine/test_engine.h"

namespace kv::testing {
namespace {

// Every dispatched command of the recording words, as word and nine arguments.
std::vector<std::vector<std::string>> gCalls;
void Record(Call& c) {
  std::vector<std::string> call = {c.word};
  call.insert(call.end(), c.args.begin(), c.args.end());
  gCalls.push_back(call);
}
const Command kRecordingCommands[] = {
    {"rec", Record, {}, "Records its word and arguments."},
    {"msg=", Record, {Arg::Line("text")}, "Records its word and its line."},
    {"msg+", Record, {Arg::Line("text")}, "Records its word and its line."},
};

std::vector<std::string> Expect(const std::vector<std::string>& wordAndArgs) {
  std::vector<std::string> out = wordAndArgs;
  out.resize(10);
  return out;
}

// The web page's own meanings are the game's; the engine alone knows the
// screens of plain text, and a mode without a page of its own.
TEST(ControlCodes, EachCodeInEachMode) {
  const std::string text =
      "a\xA7"
      "b~c^d";
  struct {
    const char* mode;
    std::string out;
  } cases[] = {
      {"0", "a\r\nb c,d"},
      {"1", "a\r\nb c,d"},
      {"3",
       "a\xA7"
       "b c,d"},
      {"", "ab c,d"},  // any other mode drops the line break
      {"9", "ab c,d"},
  };
  TestEngine e;
  for (const auto& c : cases) {
    e.s.mode = ModeSetting::Read(c.mode);
    std::string once = e.ConvertControlCodes(text);
    EXPECT_EQ(once, c.out) << c.mode;
    EXPECT_EQ(e.ConvertControlCodes(once), once) << "twice, mode " << c.mode;
  }
  e.s.mode = ScreenMode::Picture;
  EXPECT_EQ(e.ConvertControlCode('~', "~^~"), " ^ ");
  EXPECT_EQ(e.ConvertControlCode('x', "x"), "x");
}

TEST(ScreenModes, ATextNamesAModeOnceAndComesBackAsWritten) {
  struct {
    const char* text;
    ScreenMode mode;
  } cases[] = {
      {"0", ScreenMode::FullText}, {"1", ScreenMode::Picture}, {"2", ScreenMode::WebPage},
      {"3", ScreenMode::Canvas},   {"5", ScreenMode::NoPage},  {" 3", ScreenMode::NoPage},
      {"03", ScreenMode::NoPage},  {"+1", ScreenMode::NoPage}, {"", ScreenMode::NoPage},
  };
  for (const auto& c : cases) {
    const ModeSetting m = ModeSetting::Read(c.text);
    EXPECT_EQ(m, c.mode) << '"' << c.text << '"';
    EXPECT_EQ(m.Text(), c.text);
  }
  EXPECT_EQ(ModeSetting().Text(), "1");
}

TEST(LinkParameters, SplitFromTheScriptName) {
  struct {
    std::string name, script, prm, prx, pry;
  } cases[] = {
      {"posic3&Prm=chave&Prx=120", "posic3", "chave", "120", "old"},
      {"p&Pry=1&Prm=a&Prx=", "p", "a", "", "1"},
      {"p&Prm=a&b&Prx=2", "p", "a", "2", "old"},  // a value ends at the next "&"
      {"p&prm=a", "p", "old", "old", "old"},      // keys have case
      {"p&x&Prm=&Pry=z", "p", "", "old", "z"},
      {"&Prm=v", "", "v", "old", "old"},
      {"plain", "plain", "old", "old", "old"},
  };
  for (const auto& c : cases) {
    std::string prm = "old", prx = "old", pry = "old";
    EXPECT_EQ(SplitLinkParameters(c.name, prm, prx, pry), c.script) << c.name;
    EXPECT_EQ(prm + "|" + prx + "|" + pry, c.prm + "|" + c.prx + "|" + c.pry) << c.name;
  }
}

class Executor : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    e.dispatch.Register(kRecordingCommands);
    gCalls.clear();
    Reg(7) = "x,y";
    Reg(5) = "cinco";
  }
};

TEST_F(Executor, CommandLinesAndTheirArguments) {
  struct Case {
    std::string line;
    std::vector<std::string> call;  // empty: nothing dispatched
  } cases[] = {
      {"rec a,b,c", {"rec", "a", "b", "c"}},
      {"  rec a,b\t ", {"rec", "a", "b"}},
      {"rec  a , b", {"rec", " a ", " b"}},  // blanks inside are kept
      {"rec", {"rec"}},
      {"rec ", {"rec"}},
      {"rec a,,c,", {"rec", "a", "", "c"}},
      {"rec 1,2,3,4,5,6,7,8,9,10,11", {"rec", "1", "2", "3", "4", "5", "6", "7", "8", "9"}},
      {"rec #7,#5", {"rec", "x,y", "cinco"}},  // substituted after the split
      {"rec #300", {"rec", "300"}},            // not below the register count
      {"rec #-1", {"rec", "-1"}},
      {"rec #abc", {"rec", "3"}},  // no number: register 0
      {"rec # 5", {"rec", "cinco"}},
      {"rec a#5", {"rec", "a#5"}},
      {"| rec a", {"rec", "a"}},
      {"|rec a", {"rec", "a"}},
      {"msg= #5", {"msg=", "cinco"}},
      {"msg= #5 abc", {"msg=", "3"}},
      {"msg= a,b, #5", {"msg=", "a,b, #5"}},
      {"msg+ x^y", {"msg+", "x^y"}},  // codes are the handler's business
      {"REC a", {}},
      {"rec=5,1", {}},
      {":rec a", {}},
      {"/rec a", {}},
      {";rec a", {}},
      {"|:rec", {}},
      {"|", {}},
      {" |  ", {}},
      {"", {}},
  };
  for (const Case& c : cases) {
    gCalls.clear();
    e.exec.ExecuteLine(c.line);
    if (c.call.empty()) {
      EXPECT_TRUE(gCalls.empty()) << c.line;
    } else {
      ASSERT_EQ(gCalls.size(), 1u) << c.line;
      EXPECT_EQ(gCalls[0], Expect(c.call)) << c.line;
    }
  }
}

TEST_F(Executor, RegisterArgumentsOutsideTheTable) {
  // "#n" below the register count but past the table's end, and "msg=" with
  // a register outside the table, are index errors.
  e.s.registerCount = 400;
  EXPECT_THROW(e.exec.ExecuteLine("rec #300"), EngineError);
  EXPECT_THROW(e.exec.ExecuteLine("msg= #300"), EngineError);
  EXPECT_THROW(e.exec.ExecuteLine("msg= #-1"), EngineError);
  EXPECT_TRUE(gCalls.empty());
  e.s.registerCount = 5;
  e.exec.ExecuteLine("rec #5,#4");
  EXPECT_EQ(gCalls.at(0), Expect({"rec", "5", "."}));
}

TEST_F(Executor, QuotedText) {
  struct Case {
    std::string mode;
    std::vector<std::string> script;  // UTF-8, stored in Windows-1252
    Lines written;
    std::string reg1;  // what the lines after the text left in register 1
  } cases[] = {
      {"1", {"'Bom dia,", "meu amigo'", "reg$ 1,a", "reg$ 1,b"}, {"Bom dia, meu amigo"}, "ab"},
      {"0", {"'Linha 1§Linha 2'"}, {"Linha 1\r\nLinha 2"}, ""},
      {"3", {"  '  a~b^c  '  "}, {"  a b,c  "}, ""},
      {"1", {"'um", "  dois  ", "tres'x' reg$ 1,no"}, {"um dois tres"}, ""},
      {"1", {"'aberto", "", "fim"}, {"aberto  fim"}, ""},  // never closed
      {"1", {"| 'a'", "'b'", "reg$ 1,c"}, {"a", "b"}, "c"},
      {"1", {"''", "reg$ 1,c"}, {""}, "c"},
      {"1", {"'a'", ":rotulo", "/ comentario", "reg$ 1,c"}, {"a"}, "c"},
      {"0", {"'x", "a§~^'"}, {"x a\r\n ,"}, ""},
  };
  for (const Case& c : cases) {
    Script("t", c.script);
    e.written.clear();
    e.log.clear();
    Reg(1) = "";
    e.s.mode = ModeSetting::Read(c.mode);
    Run("t");
    EXPECT_EQ(e.written, c.written) << c.script[0];
    EXPECT_EQ(Reg(1), c.reg1) << c.script[0];
    EXPECT_TRUE(e.reportedErrors.empty()) << c.script[0];
    EXPECT_EQ(e.log.back(), "after-save") << c.script[0];
  }
}

TEST_F(Executor, AJumpLoopWithoutEndIsAnErrorNotACrash) {
  Script("t", {"reg= 1,a", ":volta", "goto volta", "reg= 1,b"});
  Run("t");
  ASSERT_EQ(e.reportedErrors.size(), 1u);
  EXPECT_NE(e.reportedErrors[0].find("\"t\""), std::string::npos) << e.reportedErrors[0];
  EXPECT_EQ(Reg(1), "a");
  // The executor is usable again afterwards.
  Script("u", {":a", "'x'", "ifreg< 2,3,b", "fim", ":b", "reg+ 2,1", "goto a"});
  Reg(2) = "0";
  Run("u");
  EXPECT_EQ(e.reportedErrors.size(), 1u);
  EXPECT_EQ(Reg(2), "3");
}

}  // namespace
}  // namespace kv::testing
