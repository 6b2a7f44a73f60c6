// The web page of mode "2": its head in every style, the page file written
// at the end of a run and shown, the blank page and the bounded waits for
// the view, and the followed links that come back into the game.
#include <gtest/gtest.h>

#include <chrono>

#include "engine/linefile.h"
#include "world/game_fixture.h"
#include "world/webpage.h"

namespace kv {
namespace {

// A web view that records what the game asks of it, in order, among the
// fixture's other records. Its ready state is set by the test, and it can
// become ready after a number of deliveries of events.
class PageView : public RecordingServices {
 public:
  int state = 4;
  int readyAfter = 0;  // deliveries of events until `state` becomes 4
  int deliveries = 0;

  void NavigatePage(const std::string& path) override { trace.push_back("navigate " + path); }
  void ShowHtml(const std::string& html) override { trace.push_back("html " + html); }
  int PageReadyState() override { return state; }
  void FocusPage() override { trace.push_back("focus page"); }
  void ProcessEvents() override {
    ++deliveries;
    if (readyAfter > 0 && --readyAfter == 0) state = 4;
    RecordingServices::ProcessEvents();
  }
  void Pause(int) override {}
};

const Lines kPageEnd = {"</font></div>", "</body>", "</html>"};

class WebPageTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    Services sv;
    sv.view = &view;
    sv.desktop = &view;
    sv.audio = &view;
    g.Use(sv);
  }

  // The head of the page with the built-in definitions and no style.
  Lines Head() {
    BeginPage(g);
    return g.web.lines;
  }
  std::string PageFile() {
    std::string bytes;
    ReadBytes(Path("tmp.htm"), bytes);
    return bytes;
  }
  Lines TraceOf(const std::string& prefix) const {
    Lines out;
    for (const std::string& t : view.trace)
      if (t.rfind(prefix, 0) == 0) out.push_back(t);
    return out;
  }
  void InModeTwo() {
    Run({"setmode= 2"});
    view.trace.clear();
  }

  PageView view;
};

// --- The head ----------------------------------------------------------------

TEST_F(WebPageTest, HeadOpensAndClosesTheStylesInOneOrder) {
  const struct {
    bool b, i, u;
    const char* open;
    const char* close;
  } kCases[] = {
      {false, false, false, "", ""},
      {true, false, false, "<b>", "</b>"},
      {false, true, false, "<em>", "</em>"},
      {false, false, true, "<u>", "</u>"},
      {true, true, false, "<b><em>", "</b></em>"},
      {true, false, true, "<b><u>", "</b></u>"},
      {false, true, true, "<em><u>", "</em></u>"},
      {true, true, true, "<b><em><u>", "</b></em></u>"},
  };
  const std::string font = "<font face=Arial color=#FFFF00 style=\"font-size:24px; \">";
  for (const auto& c : kCases) {
    g.s.text.bold = c.b;
    g.s.text.italic = c.i;
    g.s.text.underline = c.u;
    g.web.lines = {"left over"};
    BeginPage(g);
    ASSERT_EQ(g.web.lines.size(), 9u);
    EXPECT_EQ(g.web.lines[8], font + c.open) << c.open;
    EXPECT_EQ(g.web.closingTags, c.close) << c.open;
  }
}

TEST_F(WebPageTest, HeadTakesColoursFontAndNameAsWritten) {
  TextState& t = g.s.text;
  t.background = "000000";
  t.textColour = "zz";  // no colour is read: a wrong one goes in as it is
  t.linkColour = "00FF00";
  t.visitedColour = "0000FF";
  t.fontName = "Verdana";
  t.fontSize = 11;  // 11 + 11 div 2
  g.s.defs[def::GameName] = "ilha";
  const Lines head = Head();
  EXPECT_EQ(head[2], "<title>Orbelin: ilha</title>");
  EXPECT_EQ(head[5], "<body bgcolor=#000000 text=#zz link=#00FF00 vlink=#0000FF");
  EXPECT_EQ(head[8], "<font face=Verdana color=#zz style=\"font-size:16px; \">");
}

// --- The page file at the end of a run ------------------------------------------

TEST_F(WebPageTest, RunInModeTwoWritesThePageFileInWindows1252AndShowsIt) {
  InModeTwo();
  Run({"'Olá§mundo'"});
  const Lines page = g.web.lines;
  Lines expected = Head();
  expected.push_back("Ol\xE1<br>mundo");
  expected.insert(expected.end(), kPageEnd.begin(), kPageEnd.end());
  std::string bytes;
  for (const std::string& l : expected) bytes += l + "\r\n";
  EXPECT_EQ(PageFile(), bytes);
  // The whole page stays in WebTxt, end lines included.
  EXPECT_EQ(page, expected);
  EXPECT_EQ(TraceOf("navigate"), Lines{"navigate " + Path("tmp.htm")});
}

// The page's own meanings of the control codes reach every kind of script
// text the engine converts: quoted text over lines, "regtxt=" and
// "defini=" (which leaves the line break alone).
TEST_F(WebPageTest, ControlCodesInModeTwoAreTheLinesOfThePage) {
  g.s.defs.resize(107);
  InModeTwo();
  Run({"'a§b~c^d", "  e~f'", "regtxt= 8,'g~h§i", "  j~k' l", "defini= 72,m~n§o^p"});
  ASSERT_TRUE(view.errors.empty()) << view.errors[0];
  EXPECT_EQ(g.web.lines.at(9), "a<br>b&nbsp;c,d e&nbsp;f");
  EXPECT_EQ(g.s.regs[8], "g&nbsp;h<br>i j~k");
  EXPECT_EQ(g.s.Def(72), "m&nbsp;n\xA7o,p");
  // Out of mode "2" the same text is the other screens' again.
  Run({"setmode= 1", "regtxt= 8,'g~h§i'"});
  EXPECT_EQ(g.s.regs[8], "g h\r\ni");
}

TEST_F(WebPageTest, StylesOnAtTheEndAreClosedBeforeThePageEnds) {
  g.s.mode = ScreenMode::WebPage;
  g.s.text.bold = g.s.text.underline = true;
  BeginPage(g);
  g.web.lines.push_back("texto");
  FinishPage(g);
  const Lines& page = g.web.lines;
  ASSERT_EQ(page.size(), 14u);
  EXPECT_EQ(Lines(page.begin() + 9, page.end()),
            (Lines{"texto", "</b></u>", "</font></div>", "</body>", "</html>"}));
}

TEST_F(WebPageTest, ARunThatFailsKeepsThePreviousPageFileAndView) {
  InModeTwo();
  Run({"'primeira'"});
  const std::string first = PageFile();
  ASSERT_NE(first.find("primeira"), std::string::npos);
  view.trace.clear();

  Run({"'segunda'", "cleartela nada", "'nunca'"});
  ASSERT_EQ(view.errors.size(), 1u);
  EXPECT_EQ(PageFile(), first);
  EXPECT_TRUE(TraceOf("navigate").empty());
  // The unfinished page stays until the next run begins a new one.
  EXPECT_EQ(g.web.lines.back(), "segunda");
  Run({"'terceira'"});
  EXPECT_NE(PageFile().find("terceira"), std::string::npos);
  EXPECT_EQ(PageFile().find("segunda"), std::string::npos);
}

TEST_F(WebPageTest, ClearMsgBeginsThePageAgain) {
  InModeTwo();
  Run({"'antes'", "clearmsg", "'depois'"});
  const std::string page = PageFile();
  EXPECT_EQ(page.find("antes"), std::string::npos);
  EXPECT_NE(page.find("depois"), std::string::npos);
  EXPECT_EQ(g.web.lines.size(), 9u + 1 + kPageEnd.size());
}

TEST_F(WebPageTest, SwitchToModeTwoInARunShowsAnEmptyPageAtOnceAndThePageAtTheEnd) {
  Run({"'no quadro'", "setmode= 2", "'na página'"});
  const std::string empty = EmptyPageHtml(g.s, "219439");
  // The blank page, the empty page once the view is interactive, the focus
  // once it is complete; the run's page when it ends.
  EXPECT_EQ(view.trace, (Lines{"navigate about:blank", "html " + empty, "focus page",
                               "navigate " + Path("tmp.htm")}));
  EXPECT_EQ(g.d.focus, "WebB");
  EXPECT_EQ(g.d.Msg.text, "no quadro");
  const std::string page = PageFile();
  EXPECT_EQ(page.find("no quadro"), std::string::npos);
  EXPECT_NE(page.find("na p\xE1gina\r\n</font></div>"), std::string::npos);
}

TEST_F(WebPageTest, NoPageFileWhenTheRunEndsInAnotherMode) {
  Run({"setmode= 2", "'página'", "setmode= 1"});
  EXPECT_FALSE(FileExists(Path("tmp.htm")));
  EXPECT_TRUE(TraceOf("navigate " + Path("tmp.htm")).empty());

  g.s.mode = ScreenMode::WebPage;
  g.web.lines.clear();
  FinishPage(g);  // nothing was begun: nothing to show
  EXPECT_FALSE(FileExists(Path("tmp.htm")));
}

// --- Waiting for the view ---------------------------------------------------------

TEST_F(WebPageTest, ShowHtmlLoadsTheTextOnlyOnceTheBlankPageIsInteractive) {
  view.state = 1;
  view.readyAfter = 3;
  view.onEvents = [this] { view.trace.push_back("events"); };
  ShowHtml(g, "<p>x</p>");
  EXPECT_EQ(view.trace, (Lines{"navigate about:blank", "events", "html <p>x</p>"}));
  EXPECT_EQ(view.deliveries, 3);
  EXPECT_EQ(g.d.webHtml, "<p>x</p>");
  EXPECT_TRUE(g.debugLines.empty());
}

TEST_F(WebPageTest, AViewThatNeverGetsThereIsGivenUpOnAndLogged) {
  view.state = 1;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(WaitForPage(g, 4, 40));
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(40));
  EXPECT_GT(view.deliveries, 0);
  ASSERT_EQ(g.debugLines.size(), 1u);
  EXPECT_EQ(g.debugLines[0], "Visor web sem resposta em 40 ms: estado 1, esperado 4");

  // Ready already: no wait and no delivery at all.
  view.state = 4;
  view.deliveries = 0;
  EXPECT_TRUE(WaitForPage(g, 4, 40));
  EXPECT_EQ(view.deliveries, 0);
}

TEST_F(WebPageTest, FocusWaitsForACompletePage) {
  view.state = 3;
  view.readyAfter = 2;
  RunLines({"setfoco= web"});
  EXPECT_EQ(view.deliveries, 2);
  EXPECT_EQ(TraceOf("focus"), Lines{"focus page"});
  EXPECT_EQ(g.d.focus, "WebB");
}

// --- Followed links --------------------------------------------------------------

class WebLinkTest : public WebPageTest {
 protected:
  void SetUp() override {
    WebPageTest::SetUp();
    Script("posic3", {"reg= 10,posic3", "param= 11,prm"});
    g.s.regs[10] = "nada";
  }
  void Follow(const std::string& address) {
    g.Act([&] { WebBNavigateComplete2(g, address); });
  }
};

TEST_F(WebLinkTest, AScriptLinkRunsItsScriptWithItsParameters) {
  Follow("file:///tmp/g/Scp=posic3&Prm=chave");
  EXPECT_EQ(g.s.regs[10], "posic3");
  EXPECT_EQ(g.s.regs[11], "chave");
  EXPECT_EQ(g.s.scriptName, "posic3");
}

TEST_F(WebLinkTest, AddressesThatAreNoScriptLinkRunNothing) {
  for (const char* address :
       {"file:///tmp/g/Scp=ajuda.htm", "file:///tmp/g/Scp=posic3.html", "file:///tmp/g/tmp.htm",
        "about:blank", "file:///tmp/g/posic3", "scp=posic3"}) {
    Follow(address);
    EXPECT_EQ(g.s.regs[10], "nada") << address;
  }
  EXPECT_TRUE(TraceOf("open").empty());
}

TEST_F(WebLinkTest, OutsideAddressesGoToTheBrowserAndRunNothing) {
  for (const char* address :
       {"http://exemplo.org/Scp=posic3", "https://exemplo.org/farol", "HTTPS://EXEMPLO.ORG/"}) {
    Follow(address);
    EXPECT_EQ(g.s.regs[10], "nada") << address;
  }
  EXPECT_EQ(TraceOf("open"),
            (Lines{"open http://exemplo.org/Scp=posic3", "open https://exemplo.org/farol",
                   "open HTTPS://EXEMPLO.ORG/"}));
}

TEST_F(WebLinkTest, ALinkFollowedDuringARunRunsAfterIt) {
  // The view's event can arrive while a run delivers events.
  Script("t", {"reg= 10,antes", "linefeed", "reg= 12,#10"});
  view.onEvents = [this] { WebBNavigateComplete2(g, "file:///g/Scp=posic3"); };
  g.s.mode = ScreenMode::FullText;
  RunScript("t");
  EXPECT_EQ(g.s.regs[12], "antes");
  EXPECT_EQ(g.s.regs[10], "posic3");
}

}  // namespace
}  // namespace kv
