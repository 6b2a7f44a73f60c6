#include "engine/dispatch.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "engine/test_engine.h"

namespace kv::testing {
namespace {

void First(Call& c) { c.Reg(1) = "first"; }
void Second(Call& c) { c.Reg(1) = "second"; }

const Command kLower[] = {
    {"eco", First, {Arg::Keyword("what", "a")}, "The lower layer's word."},
    {"outra", First, {}, "Another word."},
};
const Command kAgain[] = {{"eco", Second, {}, "The same word again."}};
const Command kExtension[] = {
    {"eco", Second, {Arg::Keyword("what", "a|b")}, "Does more.", Extends::Lower}};

TEST(Dispatch, AWordIsRegisteredOnceUnlessItsRowExtendsTheLowerWord) {
  Dispatch d;
  d.Register(kLower);
  try {
    d.Register(kAgain);
    FAIL() << "a second row for \"eco\" was taken";
  } catch (const std::logic_error& e) {
    EXPECT_NE(std::string(e.what()).find("\"eco\""), std::string::npos) << e.what();
  }
  EXPECT_EQ(d.Find("eco"), &First);

  d.Register(kExtension);
  EXPECT_EQ(d.Find("eco"), &Second);
  // The extension takes the word's place among the rows, which keep the
  // order of first registration.
  ASSERT_EQ(d.Size(), 2u);
  EXPECT_EQ(d.Rows()[0], &kExtension[0]);
  EXPECT_EQ(d.Rows()[1], &kLower[1]);

  Dispatch empty;
  EXPECT_THROW(empty.Register(kExtension), std::logic_error);
}

const Command kEmptyWord[] = {{"", First, {}, "No word."}};
const Command kBlank[] = {{"eco x", First, {}, "A blank in the word."}};
const Command kComma[] = {{"eco,x", First, {}, "A comma in the word."}};
const Command kNoHandler[] = {{"eco", nullptr, {}, "No handler."}};
const Command kNoDescription[] = {{"eco", First, {}, ""}};
const Command kTenArguments[] = {
    {"eco",
     First,
     {Arg::Text("1"), Arg::Text("2"), Arg::Text("3"), Arg::Text("4"), Arg::Text("5"),
      Arg::Text("6"), Arg::Text("7"), Arg::Text("8"), Arg::Text("9"), Arg::Text("10")},
     "Ten arguments."}};

TEST(Dispatch, RowsThatCouldNeverRunOrBeReadAreRefused) {
  const std::function<void(Dispatch&)> rows[] = {
      [](Dispatch& d) { d.Register(kEmptyWord); },
      [](Dispatch& d) { d.Register(kBlank); },
      [](Dispatch& d) { d.Register(kComma); },
      [](Dispatch& d) { d.Register(kNoHandler); },
      [](Dispatch& d) { d.Register(kNoDescription); },
      [](Dispatch& d) { d.Register(kTenArguments); },
  };
  for (size_t i = 0; i < std::size(rows); ++i) {
    Dispatch d;
    EXPECT_THROW(rows[i](d), std::logic_error) << "row " << i;
    EXPECT_EQ(d.Size(), 0u) << "row " << i;
  }
}

// Which form of a word the written arguments select.
TEST(Shape, AWordOfSeveralFormsIsReadByTheFormItsArgumentsSelect) {
  const Shape shape = Forms{{Arg::Keyword("what", "on|off")},
                            {Arg::Picture("picture"), Arg::Number("x").Optional()},
                            {Arg::Keyword("what", "mask"), Arg::BmpPicture("mask").Optional()},
                            {Arg::Number("x").Or("0"), Arg::Number("y").Or("0")}};
  const struct {
    std::vector<std::string_view> args;
    int form;  // -1: none
  } cases[] = {
      {{"on"}, 0},
      {{"off", "x"}, 0},
      {{"a.png", "3"}, 1},
      {{"x.bmp"}, 1},
      {{"mask"}, 2},
      {{"mask", "m.bmp"}, 2},
      {{"mask", "m.jpg"}, 3},
      {{"10", "20"}, 3},
      {{""}, 3},
      {{"On"}, 3},
  };
  for (const auto& c : cases) {
    const Form* form = shape.Select(c.args);
    const int index = form ? static_cast<int>(form - shape.forms().data()) : -1;
    EXPECT_EQ(index, c.form) << c.args[0];
  }
  const Shape strict = Forms{{Arg::Keyword("what", "a")}, {Arg::Keyword("what", "b")}};
  EXPECT_EQ(strict.Select({"c"}), nullptr);
  // A word of one form is always read by it.
  const Shape one = {Arg::Keyword("what", "a")};
  EXPECT_EQ(one.Select({"c"}), &one.forms()[0]);
}

// A failure to convert an argument keeps its text and names the argument
// and its word on the place line; failures of anything else do not.
TEST_F(EngineTest, AnArgumentThatCannotBeConvertedIsNamedWhereTheErrorCameFrom) {
  const std::string notInteger = "'x' n\xE3o \xE9 um n\xFAmero inteiro v\xE1lido";
  const std::string index300 = "\xCDndice fora da tabela (300)";
  const struct {
    std::vector<std::string> script;
    std::string error, where;
  } cases[] = {
      {{"reg= x,1"}, notInteger, "t:1: reg= x,1 (argument 1 of reg=)"},
      {{"reg= 300,1"}, index300, "t:1: reg= 300,1 (argument 1 of reg=)"},
      {{"reg+ 3,x"}, notInteger, "t:1: reg+ 3,x (argument 2 of reg+)"},
      {{"reg/ 3,x"},
       "'x' n\xE3o \xE9 um n\xFAmero v\xE1lido",
       "t:1: reg/ 3,x (argument 2 of reg/)"},
      {{"if> 3,x,reg=,4,y"}, notInteger, "t:1: if> 3,x,reg=,4,y (argument 2 of if>)"},
      // Run again from argument 3, the failing argument is the new word's.
      {{"if= 3,8,reg=,x,y"}, notInteger, "t:1: if= 3,8,reg=,x,y (argument 1 of reg=)"},
      {{"param= 300,prm"}, index300, "t:1: param= 300,prm (argument 1 of param=)"},
      {{"getvar= x,Posic"}, notInteger, "t:1: getvar= x,Posic (argument 1 of getvar=)"},
      // "#n" below the register count that names no register of the table.
      {{"reg= 4,#300"}, index300, "t:1: reg= 4,#300 (argument 2 of reg=)"},
      // The line that failed, after a jump and after quoted text.
      {{"goto b", ":b", "reg+ 3,x"}, notInteger, "t:3: reg+ 3,x (argument 2 of reg+)"},
      {{"'a'", "reg+ 3,x"}, notInteger, "t:2: reg+ 3,x (argument 2 of reg+)"},
      // Not from an argument: a register's text, a division by zero.
      {{"reg= 5,x", "reg+ 5,1"}, notInteger, "t:2: reg+ 5,1"},
      {{"reg: 3,0"}, "Divis\xE3o por zero", "t:1: reg: 3,0"},
  };
  e.s.registerCount = 400;
  for (const auto& c : cases) {
    Script("t", c.script);
    Reg(3) = "8";
    e.reportedErrors.clear();
    e.reportedPlaces.clear();
    Run("t");
    ASSERT_EQ(e.reportedErrors.size(), 1u) << c.where;
    EXPECT_EQ(e.reportedErrors[0], c.error) << c.where;
    EXPECT_EQ(e.reportedPlaces[0], c.where);
  }
}

}  // namespace
}  // namespace kv::testing
