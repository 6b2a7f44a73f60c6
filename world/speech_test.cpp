// What is said aloud: the new text of each action in every screen mode, a
// stop before every text, the keys F9, F10 and Escape, and the plain text
// of a web page.
#include "world/speech.h"

#include "engine/settings.h"
#include "world/game_fixture.h"
#include "world/gamesession.h"
#include "world/parser.h"
#include "world/program_keys.h"

namespace kv {
namespace {

// The voice's requests, in order: "say TEXT" (UTF-8) or "stop".
class RecordingSpeech : public Speech {
 public:
  Lines said;
  int lastRate = 0;
  void Say(const std::string& text, int rate) override {
    said.push_back("say " + Cp1252ToUtf8(text));
    lastRate = rate;
  }
  void Stop() override { said.push_back("stop"); }
  Lines Take() {
    Lines taken;
    taken.swap(said);
    return taken;
  }
};

class SpeechTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    Services sv;
    sv.view = &rec;
    sv.desktop = &rec;
    sv.audio = &rec;
    sv.speech = &voice;
    g.Use(sv);
    g.shell.settingsFiles = SettingsFilesIn(dir.path());
    g.shell.settings.speech = true;
    SizeSurfaces(0xFF000000);
    // The game's page, as play shows it.
    g.d.Abok0.activePage = kPageDefault;
  }
  // Types a command into the command line and presses Enter.
  void Command(const std::string& utf8) {
    g.Act([&] {
      g.d.Input.text = Utf8ToCp1252(utf8);
      SubmitCommand(g);
    });
  }
  RecordingSpeech voice;
};

TEST_F(SpeechTest, EachActionSaysItsNewTextInEveryMode) {
  Script("comandos", {"OLHAR|olhar"});
  Script("olhar", {"setmode= 1", "'Uma sala.§Há uma porta.'"});
  struct Case {
    const char* what;
    std::vector<std::string> script;
    const char* said;  // "" for nothing said
  } cases[] = {
      {"message box: its text, the breaks as pauses",
       {"setmode= 1", "'Uma sala escura.§§Há uma porta~ao norte.'"},
       "Uma sala escura.\nHá uma porta ao norte."},
      {"message box: the same text again is new again",
       {"setmode= 1", "'Uma sala escura.§§Há uma porta~ao norte.'"},
       "Uma sala escura.\nHá uma porta ao norte."},
      {"full-text page: what was typed",
       {"setmode= 0", "'O porão.§Está escuro.'"},
       "O porão.\nEstá escuro."},
      {"web page: its words, without the title, markup or pictures",
       {"setmode= 2", "'<h2>Diário</h2>'", "display= farol.jpg,tel,,,240,100,right",
        "'<p>Dia 12. Chuva &amp; vento.</p>'", "linktel= Fechar o diário,fim"},
       "Diário\nDia 12. Chuva & vento.\nFechar o diário"},
      {"canvas: text boxes in reading order, links by their text",
       {"setmode= 3", "btxt= Segunda linha,10,100,600,30", "btxt= Título,10,10,600,30",
        "btxt= Veja @a porta|porta| ou §@saia|sair|,10,200,600,60"},
       "Título\nSegunda linha\nVeja a porta ou\nsaia"},
      {"a run that writes nothing says nothing", {"setmode= 3", "reg= 150,x"}, ""},
  };
  for (const Case& c : cases) {
    testing::WriteScript(Path("t.scx"), c.script);
    voice.Take();
    RunScript("t");
    const Lines said = voice.Take();
    if (std::string(c.said).empty()) {
      EXPECT_TRUE(said.empty()) << c.what << ": " << (said.empty() ? "" : said.back());
    } else {
      EXPECT_EQ(said, (Lines{"stop", std::string("say ") + c.said})) << c.what;
    }
  }
  // The parser's answers are new text, the same answer again too.
  RunLines({"setmode= 1"});
  voice.Take();
  Command("dançar");
  Command("dançar");
  EXPECT_EQ(voice.Take(),
            (Lines{"stop", "say Perdão, não entendi.", "stop", "say Perdão, não entendi."}));
  // With speech_input the command typed comes first.
  g.shell.settings.speechInput = true;
  Command("olhar");
  EXPECT_EQ(voice.Take(), (Lines{"stop", "say OLHAR\nUma sala.\nHá uma porta."}));
}

TEST_F(SpeechTest, TheKeysTurnSpeechOnAndOffRepeatAndStop) {
  g.shell.settings.speech = false;
  g.shell.settings.speechRate = -4;
  Run({"setmode= 1", "'A praia.'"});
  EXPECT_TRUE(voice.Take().empty());  // off: nothing is said

  // F9 turns it on, says so, and keeps the choice for the next start.
  EXPECT_TRUE(PressProgramKey(g, "F9"));
  EXPECT_EQ(voice.Take(), (Lines{"stop", "say Voz ligada"}));
  EXPECT_EQ(voice.lastRate, -4);
  EXPECT_TRUE(ReadSettings(g.shell.settingsFiles).speech);
  // F10 says the last text again, even one that came while speech was off.
  EXPECT_TRUE(PressProgramKey(g, "F10"));
  EXPECT_EQ(voice.Take(), (Lines{"stop", "say A praia."}));
  // Escape stops what is being said.
  EXPECT_TRUE(PressProgramKey(g, "Escape"));
  EXPECT_EQ(voice.Take(), (Lines{"stop"}));
  // F9 again: said, then off.
  EXPECT_TRUE(PressProgramKey(g, "F9"));
  EXPECT_EQ(voice.Take(), (Lines{"stop", "say Voz desligada"}));
  EXPECT_FALSE(ReadSettings(g.shell.settingsFiles).speech);
  EXPECT_TRUE(PressProgramKey(g, "F10"));
  EXPECT_TRUE(PressProgramKey(g, "Escape"));
  Run({"setmode= 1", "'A vila.'"});
  EXPECT_TRUE(voice.Take().empty());
}

TEST_F(SpeechTest, PlainTextOfAPage) {
  struct Case {
    Lines html;
    const char* text;
  } cases[] = {
      {{"<!DOCTYPE html>", "<head>", "<title>Orbelin: kelvoria</title>", "</head>",
        "<body bgcolor=#219439>", "<font face=Arial>Olá<br>mundo", "</font></body></html>"},
       "Olá\nmundo"},
      // Source lines are no lines of the page; blanks collapse.
      {{"<p>Um", "dois   três</p><p>quatro&nbsp;e&#233;</p>"}, "Um dois três\nquatro eé"},
      {{"<a href=Scp=sala><img src=file:///g/porta.png border=0></a>",
        "<a href=Scp=sala>Entrar</a>"},
       "Entrar"},
      {{"<script>var x = 1;</script>5 &lt; 6 &amp;&amp; &bogus; <b>fim</b>"},
       "5 < 6 && &bogus; fim"},
  };
  for (const Case& c : cases) {
    Lines html;
    for (const std::string& l : c.html) html.push_back(Utf8ToCp1252(l));
    EXPECT_EQ(Cp1252ToUtf8(PagePlainText(html)), c.text);
  }
}

}  // namespace
}  // namespace kv
