// An argument of the world's commands that cannot be converted: the error
// keeps its text, and the place line, on the error box and in "debug.txt",
// names the argument and its word. A bad value that came from elsewhere (the
// text state) is not blamed on an argument.
#include <gtest/gtest.h>

#include "engine/defaults.h"
#include "world/game.h"
#include "world/game_fixture.h"

namespace kv {
namespace {

class ArgumentErrors : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    g.s.defs.resize(107);
    g.s.regs = BuiltinRegs();
    g.s.mode = ScreenMode::Picture;
    SizeSurfaces(0xFF0000FF);
    // An object for showobj=: key "k".
    g.s.objs = {"chave"};
    g.s.objx = {"k", "Chave", "Uma chave.", "sala", "", "", "", ""};
  }
};

TEST_F(ArgumentErrors, TheConversionsOfTheWorldsCommandsNameTheirArgument) {
  const std::string badColour = "'zz' n\xE3o \xE9 uma cor v\xE1lida";
  const struct {
    std::vector<std::string> lines;
    std::string error, where;
  } cases[] = {
      {{"telacorfnd= zz"}, badColour, "t:1: telacorfnd= zz (argument 1 of telacorfnd=)"},
      {{"defmsg= on,,,,,,,zz"}, badColour, "t:1: defmsg= on,,,,,,,zz (argument 8 of defmsg=)"},
      {{"defpainel= ,,,,,,zz"}, badColour, "t:1: defpainel= ,,,,,,zz (argument 7 of defpainel=)"},
      {{"cleartela zz"}, badColour, "t:1: cleartela zz (argument 1 of cleartela)"},
      {{"clearfunc zz"}, badColour, "t:1: clearfunc zz (argument 1 of clearfunc)"},
      {{"btxt= a,0,0,10,10,zz"}, badColour, "t:1: btxt= a,0,0,10,10,zz (argument 6 of btxt=)"},
      {{"btxt= a,0,0,10,10,,,zz"}, badColour, "t:1: btxt= a,0,0,10,10,,,zz (argument 8 of btxt=)"},
      {{"display= texto,pan,0,0,10,zz"},
       badColour,
       "t:1: display= texto,pan,0,0,10,zz (argument 6 of display=)"},
      {{"showobj= k,tit,tel,0,0,10,10,0,zz"},
       badColour,
       "t:1: showobj= k,tit,tel,0,0,10,10,0,zz (argument 9 of showobj=)"},
      {{"fonte= Arial,grande"},
       "'grande' n\xE3o \xE9 um n\xFAmero inteiro v\xE1lido",
       "t:1: fonte= Arial,grande (argument 2 of fonte=)"},
      {{"linktel= a,b,0,0,1,1,x"},
       "'x' n\xE3o \xE9 um n\xFAmero inteiro v\xE1lido",
       "t:1: linktel= a,b,0,0,1,1,x (argument 7 of linktel=)"},
      // The colour that fails was set by cortxt=, which only stored it.
      {{"cortxt= zz", "btxt= a"}, badColour, "t:2: btxt= a"},
  };
  for (const auto& c : cases) {
    SetUp();
    testing::WriteScript(Path("t.scx"), c.lines);
    RunScript("t");
    ASSERT_EQ(g.reportedErrors.size(), 1u) << c.where;
    EXPECT_EQ(g.reportedErrors[0], c.error) << c.where;
    EXPECT_EQ(g.reportedPlaces[0], c.where);
    ASSERT_FALSE(g.debugLines.empty()) << c.where;
    EXPECT_EQ(g.debugLines.back(), c.where);
    g.reportedErrors.clear();
    g.reportedPlaces.clear();
  }
}

}  // namespace
}  // namespace kv
