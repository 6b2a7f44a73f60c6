// The keyboard over the hotspots: one reading order over every surface
// shown, Tab and Shift+Tab in and out, Enter as a click, names.
#include "world/hotspot_focus.h"

#include <QImage>

#include "world/game_fixture.h"
#include "world/links.h"
#include "world/pointer.h"
#include "world/screen_modes.h"

namespace kv {
namespace {

class HotspotFocusTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    SizeSurfaces(0xFF000000);
    g.d.Abok0.activePage = kPageDefault;
    UseTraceCommand();
    for (const char* name : {"porta.png", "porta-d.png"}) {
      QImage picture(40, 40, QImage::Format_RGB32);
      picture.fill(Qt::darkRed);
      picture.save(QString::fromStdString(Path(name)));
    }
  }
  // The focus as the headless player's `focus` step shows it.
  std::string Focus() {
    const int slot = g.keyFocus.slot;
    if (slot < 0) return "input";
    return std::string(EntryOf(SurfaceOfSlot(slot)).keyword) + " " + std::to_string(slot) + " " +
           Cp1252ToUtf8(HotspotName(g, slot));
  }
  // Presses a key where the keyboard is; false when the key was not taken.
  bool Key(const std::string& name) { return PressFocusKey(g, name); }
};

// A page in mode "1" with hotspots on the picture screen (a text box's
// link, a button, a picture), the command panel, the window background and
// a map view: Tab goes through them by their top edge on the window, then
// their left edge, and back to the command line.
TEST_F(HotspotFocusTest, TabGoesThroughEveryShownSurfaceInReadingOrder) {
  Script("comandos", {"OLHAR|@pos", "/SEGREDO|sala"});
  Script("t", {"setmode= 1", "setpos= sala", "linkfunc= Norte,norte,8,8,76,20",
               "linkpainel= Ajuda,ajuda,712,354,80,20", "linktel= porta.png,@pos,300,150,40,40",
               "display= Veja a @janela velha|janela|.,tel,10,10,20",
               "linktel= Fechar~já,fechar,10,200", "defpicmap= fnc,8,222,164,70", "picmap= 10,10"});
  RunScript("t");
  ASSERT_EQ(rec.errors, Lines{});
  ASSERT_EQ(g.d.focus, "Input");
  std::vector<std::string> seen;
  for (int i = 0; i < 7; ++i) {
    EXPECT_TRUE(Key("Tab"));
    seen.push_back(Focus());
  }
  // Names: a link's text, a button's text, a picture by the command that
  // runs its target, the map view.
  EXPECT_EQ(seen,
            (std::vector<std::string>{"tel 1 janela velha", "fnc 20 Norte", "tel 0 OLHAR",
                                      "tel 2 Fechar já", "fnc 21 Mapa", "pan 40 Ajuda", "input"}));
  EXPECT_EQ(g.d.focus, "Input");
  // Shift+Tab from the command line starts at the last one.
  EXPECT_TRUE(Key("Shift+Tab"));
  EXPECT_EQ(Focus(), "pan 40 Ajuda");
  EXPECT_EQ(g.d.focus, "Imp");
  // Any other key goes back to the command line and is its key.
  EXPECT_FALSE(Key("A"));
  EXPECT_EQ(Focus(), "input");
  EXPECT_EQ(g.d.focus, "Input");
  // A hotspot covered whole by a higher slot cannot be clicked, nor reached.
  RunLines({"linksoff=", "linktel= Baixo,a,100,100,50,50", "linktel= Cima,b,90,90,80,80"});
  EXPECT_TRUE(Key("Tab"));
  EXPECT_EQ(Focus(), "tel 4 Cima");
}

// Enter (or Space) on a focused hotspot runs what a click on it runs:
// pressed picture, sound, the same script.
TEST_F(HotspotFocusTest, EnterDoesWhatAClickDoes) {
  Script("t", {"setmode= 1", "linkfunc= porta.png,abre,20,20,40,40,1,porta-d.png,clk.wav"});
  Script("abre", {"trace= aberta", "linkfunc= Outra,abre,20,20"});
  RunScript("t");
  rec.trace.clear();
  g.Act([&] {
    MouseMove(g, Surface::Fnc, 30, 30);
    MousePress(g, Surface::Fnc, 30, 30);
    MouseRelease(g, Surface::Fnc, 30, 30);
  });
  const Lines clicked = rec.trace;
  ASSERT_EQ(rec.errors, Lines{});
  ASSERT_EQ(gTrace, (Lines{"aberta"}));

  RunScript("t");
  rec.trace.clear();
  gTrace.clear();
  ASSERT_TRUE(Key("Tab"));
  EXPECT_TRUE(Key("Enter"));
  EXPECT_EQ(rec.trace, clicked);
  EXPECT_EQ(gTrace, (Lines{"aberta"}));
  // The run remade the hotspots: the keyboard is back on the command line.
  EXPECT_EQ(Focus(), "input");
  EXPECT_EQ(g.d.focus, "Input");
  ASSERT_TRUE(Key("Tab"));
  EXPECT_TRUE(Key("Space"));
  EXPECT_EQ(gTrace, (Lines{"aberta", "aberta"}));
}

// Where the command line is hidden, Tab starts from wherever the keyboard
// is (but the web page, which keeps its own Tab) and goes back there; the
// canvas scrolls to the focused hotspot.
TEST_F(HotspotFocusTest, WithoutTheCommandLineTheKeyboardGoesBackWhereItWas) {
  Script("t", {"setmode= 3", "btxt= Texto,10,10,600,30", "lnfeed= 1000", "btxt= @Longe|fim|,10,$"});
  RunScript("t");
  g.d.focus = "Sbox2";
  g.d.Sbox2.vScroll = 0;
  EXPECT_TRUE(Key("Tab"));
  EXPECT_EQ(Focus(), "md3 60 Longe");
  EXPECT_EQ(g.d.focus, "Tela3");
  EXPECT_GT(g.d.Sbox2.vScroll, 0);  // scrolled to show it
  EXPECT_TRUE(Key("Tab"));
  EXPECT_EQ(Focus(), "input");
  EXPECT_EQ(g.d.focus, "Sbox2");
  g.d.focus = "WebB";
  EXPECT_FALSE(Key("Tab"));
  // With no hotspot, Tab is the control's own.
  RunLines({"linksoff= md3"});
  g.d.focus = "Sbox2";
  EXPECT_FALSE(Key("Tab"));
}

}  // namespace
}  // namespace kv
