// The script runner, the flow commands, the failure rule and the order of
// player actions.
#include "engine/errors.h"
#include "engine/test_engine.h"

namespace kv::testing {
namespace {

class Flow : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Reg(1) = "";
    e.log.clear();
  }
};

TEST_F(Flow, ARunAndItsFinishingSteps) {
  Script("t", {"reg$ 1,a", "fim", "reg$ 1,b"});
  e.s.objx = {"chave", "Chave"};
  Run("t");
  EXPECT_EQ(Reg(1), "a");
  EXPECT_EQ(e.log, (std::vector<std::string>{"start", "prepare", "finish", "after-save"}));
  EXPECT_EQ(e.s.scriptName, "t");
  // Registers and objects are saved after the run, whole, with CR LF.
  EXPECT_EQ(LoadLines(dir / "kelvoria.rgs"), e.s.regs);
  EXPECT_EQ(ReadAll(dir / "kelvoria.obx"), "chave\r\nChave\r\n");
  EXPECT_TRUE(e.reportedErrors.empty());
}

TEST_F(Flow, ARunStartsWithTheScreenSettingsOfTheDefinitions) {
  e.s.defs[15] = "Courier";
  e.s.defs[16] = "20";
  e.s.defs[18] = "000000";
  e.s.defs[19] = "FFFFFF";
  e.s.text.bold = e.s.text.italic = e.s.text.underline = true;
  e.s.returnLine = 4;
  Script("t", {"reg= 1,ok"});
  Run("t");
  EXPECT_EQ(e.s.text.fontName, "Courier");
  EXPECT_EQ(e.s.text.fontSize, 20);
  EXPECT_EQ(e.s.text.background, "000000");
  EXPECT_EQ(e.s.text.textColour, "FFFFFF");
  EXPECT_FALSE(e.s.text.bold || e.s.text.italic || e.s.text.underline);
  EXPECT_EQ(e.s.returnLine, -1);
}

TEST_F(Flow, AMissingScriptRunsTheLoadedLinesAgain) {
  Script("t", {"reg$ 1,a"});
  Run("t");
  Run("nada");
  EXPECT_EQ(Reg(1), "aa");
  EXPECT_EQ(e.s.scriptName, "nada");
  EXPECT_TRUE(e.reportedErrors.empty());
}

TEST_F(Flow, ARunTheHostTakesOverRunsNothingAndSavesNothing) {
  Script("pagpix", {"reg$ 1,a"});
  e.declined = "pagpix";
  Run("pagpix");
  EXPECT_EQ(Reg(1), "");
  EXPECT_EQ(e.log, std::vector<std::string>{"start"});
  EXPECT_FALSE(FileExists(dir / "kelvoria.rgs"));
}

TEST_F(Flow, AliasesOfScriptNames) {
  Script("sala", {"reg$ 1,sala"});
  Script("@norte", {"reg$ 1,arroba"});
  Script("volta", {"reg$ 1,volta"});
  Script("chave", {"reg$ 1,chave"});
  e.s.posic = "sala";
  e.s.retScp = "volta";
  struct {
    const char* name;
    const char* ran;
  } cases[] = {
      {"@pos", "sala"},   {"@obj", "chave"},    {"xvlt", "volta"},
      {"@xvlt", "volta"}, {"@norte", "arroba"},  // no north exit: the name itself
  };
  for (const auto& c : cases) {
    Reg(1) = "";
    Run(c.name);
    EXPECT_EQ(Reg(1), c.ran) << c.name;
  }
  e.s.exits[kNorte] = "sala";
  Reg(1) = "";
  Run("@norte");
  EXPECT_EQ(Reg(1), "sala");
  EXPECT_EQ(e.s.scriptName, "sala");
}

TEST_F(Flow, ScriptContinuesAtTheSecondLine) {
  Script("a", {"reg$ 1,A", "script b", "reg$ 1,X"});
  Script("b", {"reg$ 1,B0", "reg$ 1,B1", "reg$ 1,B2"});
  Run("a");
  EXPECT_EQ(Reg(1), "AB1B2");
  EXPECT_EQ(e.s.scriptName, "b");
  // Started by the runner, its first line runs.
  Reg(1) = "";
  Run("b");
  EXPECT_EQ(Reg(1), "B0B1B2");
}

TEST_F(Flow, GosubAndReturn) {
  Script("a", {"reg$ 1,a0", "reg$ 1,a1", "reg$ 1,a2", "reg$ 1,a3", "gosub b", "reg$ 1,a5"});
  Script("b", {"reg$ 1,b0", "gosub c", "gosub :x", "reg$ 1,b3", "return", "reg$ 1,no", ":x",
               "reg$ 1,no"});
  Script("c", {"reg$ 1,c"});
  Run("a");
  EXPECT_EQ(Reg(1), "a0a1a2a3b0b3a5");
  EXPECT_EQ(e.s.scriptName, "a");
  EXPECT_EQ(e.s.returnLine, -1);
}

TEST_F(Flow, GosubToALabel) {
  Script("t", {"gosub :sub", "reg$ 1,depois", "fim", ":sub", "reg$ 1,sub", "return"});
  Run("t");
  EXPECT_EQ(Reg(1), "subdepois");
  // A label that does not exist still sets the return point.
  Script("u", {"gosub :nada", "reg$ 1,a", "gosub :sub", "ifreg= 2,feito,fim", "reg= 2,feito",
               "return", ":sub", "reg$ 1,S", ":fim"});
  Reg(1) = "";
  Reg(2) = "";
  Run("u");
  EXPECT_EQ(Reg(1), "aaS");
}

TEST_F(Flow, GosubRefusesQuietly) {
  Script("t", {"gosub", "gosub nenhum", "return", "reg$ 1,ok"});
  Run("t");
  EXPECT_EQ(Reg(1), "ok");
  EXPECT_EQ(e.s.returnLine, -1);
  EXPECT_TRUE(e.reportedErrors.empty());
}

TEST_F(Flow, SubroutinesDoNotOutliveTheirRun) {
  Script("a", {"gosub :x", "fim", ":x", "reg$ 1,x"});
  Script("b", {"return", "reg$ 1,b"});
  Run("a");
  Run("b");
  EXPECT_EQ(Reg(1), "xb");
}

TEST_F(Flow, Goto) {
  struct {
    std::vector<std::string> script;
    const char* reg1;
  } cases[] = {
      {{"goto fim1", "reg$ 1,no", ":fim1", "reg$ 1,a", ":fim1", "reg$ 1,b"}, "ab"},
      {{"goto nada", "reg$ 1,a"}, "a"},
      {{"goto fim1", "reg$ 1,no", "   :fim1   ", "reg$ 1,a"}, "a"},
      {{"goto Fim1", ":fim1", "reg$ 1,a"}, "a"},  // with case
      {{"goto fim1", ":fim1 ", "reg$ 1,a"}, "a"},
      {{"goto  x", ":x", "reg$ 1,no", ": x", "reg$ 1,a"}, "a"},  // the blank is part of it
      {{"goto fim", "reg$ 1,no", ":fim"}, ""},                   // the label is the last line
      {{"goto t", "reg$ 1,no", ":t", "'x'", "reg$ 1,a"}, "a"},   // the line after runs at once
  };
  for (const auto& c : cases) {
    Script("t", c.script);
    Reg(1) = "";
    Run("t");
    EXPECT_EQ(Reg(1), c.reg1) << c.script[0] << " " << c.script[2];
  }
  EXPECT_TRUE(e.reportedErrors.empty());
}

TEST_F(Flow, EngineVariables) {
  // A mode that has no page is read back as it was given.
  e.s.mode = ModeSetting::Read("9");
  e.s.iniScp = "ini";
  e.s.objeto = "bau";
  Script("t", {"setpos= sala", "retscp= volta", "getvar= 3,Modelo", "getvar= 4,Posic",
               "getvar= 5,RetScp", "getvar= 6,Script", "getvar= 8,IniScp", "getvar= 9,Objeto",
               "getvar= 10,modelo", "getvar= 300,Posic", "getvar= -1,Posic", "getvar= 249,Posic"});
  Reg(10) = "kept";
  Run("t");
  EXPECT_EQ(Reg(3), "9");
  EXPECT_EQ(Reg(4), "sala");
  EXPECT_EQ(Reg(5), "volta");
  EXPECT_EQ(Reg(6), "t");
  EXPECT_EQ(Reg(8), "ini");
  EXPECT_EQ(Reg(9), "bau");
  EXPECT_EQ(Reg(10), "kept");
  EXPECT_EQ(Reg(249), "sala");
  EXPECT_EQ(Reg(280), "");
  EXPECT_TRUE(e.reportedErrors.empty());

  Script("t", {"setpos=", "retscp="});
  Run("t");
  EXPECT_EQ(e.s.posic, "");
  EXPECT_EQ(e.s.retScp, "");
}

TEST_F(Flow, LinkParametersAndParam) {
  Script("posic3", {"param= 10,prx", "param= 11,prm", "param= 12,pry", "param= x,prm",
                    "param= 13,PRM", "script b&Pry=9"});
  Script("b", {"", "param= 14,prx", "param= 15,pry"});
  Reg(12) = Reg(13) = "kept";
  e.s.pry = "old";
  Run("posic3&Prm=chave&Prx=120");
  EXPECT_EQ(Reg(10), "120");
  EXPECT_EQ(Reg(11), "chave");
  EXPECT_EQ(Reg(12), "");  // emptied by the runner
  EXPECT_EQ(Reg(0), "chave");
  EXPECT_EQ(Reg(13), "kept");
  EXPECT_EQ(Reg(14), "120");  // "script" does not empty the others
  EXPECT_EQ(Reg(15), "9");
  EXPECT_EQ(e.s.scriptName, "b");
}

TEST_F(Flow, TypingDelayAndQuietCommands) {
  struct {
    const char* line;
    int delay;
  } cases[] = {{"veltec= 20", 20}, {"veltec= rapido", 7}, {"veltec= 0", 0}, {"veltec=", 7}};
  for (const auto& c : cases) {
    e.log.clear();
    e.exec.ExecuteLine(c.line);
    EXPECT_EQ(e.s.typingDelay, c.delay) << c.line;
    EXPECT_EQ(e.log, std::vector<std::string>{"events"}) << c.line;
  }
  const Lines regs = e.s.regs;
  for (const char* line : {"pausa= 100", "recall= x", "saveregs", "FIM", "Fim", "nada 1,2"})
    EXPECT_NO_THROW(e.exec.ExecuteLine(line)) << line;
  EXPECT_EQ(e.s.regs, regs);
}

// Every uncaught failure ends the run at once: the rest of the script and the
// finishing steps are skipped, the registers changed so far keep their values,
// and the text reaches the reporter.
TEST_F(Flow, AFailureEndsTheRun) {
  struct {
    std::vector<std::string> script;
    const char* inMessage;
  } cases[] = {
      {{"reg= 1,a", "reg+ 1,x", "reg= 1,b"}, "'a'"},
      {{"reg= 1,a", "script nenhum", "reg= 1,b"}, "nenhum.scx"},
      {{"reg= 1,a", "reg= 999,x", "reg= 1,b"}, "999"},
      {{"reg= 1,a", "getvar= x,Posic", "reg= 1,b"}, "'x'"},
      {{"reg= 1,a", "gosub :s", "fim", ":s", "setpos= x", "script outro", "return"}, "outro.scx"},
  };
  for (const auto& c : cases) {
    Script("t", c.script);
    e.log.clear();
    e.reportedErrors.clear();
    RemoveFile(dir / "kelvoria.rgs");
    Run("t");
    ASSERT_EQ(e.reportedErrors.size(), 1u) << c.script[1];
    EXPECT_NE(e.reportedErrors[0].find(c.inMessage), std::string::npos) << e.reportedErrors[0];
    EXPECT_EQ(Reg(1), "a") << c.script[1];
    EXPECT_EQ(e.log, (std::vector<std::string>{"start", "prepare"})) << c.script[1];
    EXPECT_FALSE(FileExists(dir / "kelvoria.rgs")) << c.script[1];
  }
  // The next action runs normally.
  Script("t", {"reg= 1,c"});
  Run("t");
  EXPECT_EQ(Reg(1), "c");
  EXPECT_EQ(e.reportedErrors.size(), 1u);
}

// A script that loops for ever is ended by the statement limit, with an
// error that names the script and the line; what it changed before stays,
// and the run is not saved.
TEST_F(Flow, ARunBeyondTheStatementLimitEndsWithAnError) {
  e.statementLimit = 1000;
  struct {
    std::vector<std::string> script;
    std::vector<std::string> wheres;  // the lines of the loop, counted from 1
  } cases[] = {
      {{"reg= 2,0", ":a", "reg+ 2,1", "goto a"}, {"t:3: reg+ 2,1", "t:4: goto a"}},
      {{"reg= 2,0", "reg+ 2,1", "script t"}, {"t:2: reg+ 2,1", "t:3: script t"}},  // itself
      {{"reg= 2,0", ":a", "reg+ 2,1", "'x'", "goto a"},
       {"t:3: reg+ 2,1", "t:4: 'x'", "t:5: goto a"}},
      {{"reg= 2,0", ":a", "reg+ 2,1", "ifreg> 2,-1,a"}, {"t:3: reg+ 2,1", "t:4: ifreg> 2,-1,a"}},
  };
  for (const auto& c : cases) {
    Script("t", c.script);
    RemoveFile(dir / "kelvoria.rgs");
    e.reportedErrors.clear();
    e.reportedPlaces.clear();
    Run("t");
    ASSERT_EQ(e.reportedErrors.size(), 1u) << c.script.back();
    EXPECT_NE(e.reportedErrors[0].find("\"t\""), std::string::npos) << e.reportedErrors[0];
    EXPECT_NE(e.reportedErrors[0].find("1000"), std::string::npos) << e.reportedErrors[0];
    EXPECT_NE(std::find(c.wheres.begin(), c.wheres.end(), e.reportedPlaces[0]), c.wheres.end())
        << e.reportedPlaces[0];
    EXPECT_GT(std::stoi(Reg(2)), 100) << c.script.back();
    EXPECT_FALSE(FileExists(dir / "kelvoria.rgs"));
  }
  // The count starts again with every run: a long run inside the limit is fine.
  Script("t", {"reg= 2,0", ":a", "reg+ 2,1", "ifreg< 2,300,a"});
  e.reportedErrors.clear();
  Run("t");
  Run("t");
  EXPECT_TRUE(e.reportedErrors.empty());
  EXPECT_EQ(Reg(2), "300");
}

TEST_F(Flow, AFailedSaveAtTheEndOfARunIsReported) {
  // A folder where the register file should be: the save cannot replace it.
  ASSERT_EQ(mkdir((dir / "kelvoria.rgs").c_str(), 0755), 0);
  Script("t", {"reg= 1,a"});
  Run("t");
  ASSERT_EQ(e.reportedErrors.size(), 1u);
  EXPECT_NE(e.reportedErrors[0].find("kelvoria.rgs"), std::string::npos) << e.reportedErrors[0];
  EXPECT_EQ(e.log, (std::vector<std::string>{"start", "prepare", "finish"}));
  EXPECT_EQ(dir.Files(), (std::vector<std::string>{"kelvoria.rgs", "t.scx"}));
}

// Events delivered in the middle of a run may ask for other actions; they run
// afterwards, in the order they came, each as a whole run of its own.
TEST_F(Flow, ActionsArrivingDuringARunWaitForIt) {
  Script("a", {"reg$ 1,A1", "veltec= 5", "reg$ 1,A2"});
  Script("b", {"reg$ 1,B", "reg+ 1,1", "reg$ 1,never"});
  Script("c", {"reg$ 1,C", "veltec= 5", "reg$ 1,C2"});
  int deliveries = 0;
  std::vector<bool> busyInside;
  e.onEvents = [&] {
    if (++deliveries > 1) return;
    busyInside.push_back(e.InRun());
    e.Act([this] { e.RunScript("b"); });  // fails: its text is no number
    e.RunScript("c");
    Reg(2) = Reg(1);  // nothing of them has run yet
  };
  Run("a");
  EXPECT_EQ(Reg(2), "A1");
  EXPECT_EQ(Reg(1),
            "A1A2BC"
            "C2");
  EXPECT_EQ(busyInside, std::vector<bool>{true});
  EXPECT_EQ(e.reportedErrors.size(), 1u);
  // Finishing steps: once for a, none for b (it failed), once for c.
  EXPECT_EQ(std::count(e.log.begin(), e.log.end(), "after-save"), 2);
  EXPECT_FALSE(e.Busy());
  EXPECT_FALSE(e.InRun());
}

TEST_F(Flow, ARunRequestedOutsideAnyActionIsAnActionOfItsOwn) {
  Script("t", {"reg+ 1,x"});
  Reg(1) = "1";
  e.RunScript("t");  // the failure is reported, not thrown
  EXPECT_EQ(e.reportedErrors.size(), 1u);
  EXPECT_FALSE(e.Busy());
  // Inside an action that is no run (a typed command), a run starts at once.
  Script("u", {"reg= 1,u"});
  e.Act([this] {
    e.RunScript("u");
    Reg(2) = Reg(1);
  });
  EXPECT_EQ(Reg(2), "u");
}

}  // namespace
}  // namespace kv::testing
