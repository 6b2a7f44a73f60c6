// The web page of mode "2" in the real browser view on an X server: the
// view starts only when its page is shown, a page written by a run shows its
// accented text, a click on a script link runs the script once and shows the
// new page, and the demo's diary works as a player meets it.
#include "shell/web_view.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <functional>

#include "shell/app.h"
#include "shell/browser.h"
#include "world/game_fixture.h"
#include "world/gamesession.h"
#include "world/parser.h"
#include "world/webpage.h"

namespace kv {
namespace {

class WebWindow : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    AppServices replace;
    replace.desktop = &rec;
    replace.audio = &rec;
    app = std::make_unique<GameApp>(g, replace);
    window = &app->window;
    web = window->WebView();
    window->ShowCentred();
  }
  void TearDown() override { app.reset(); }

  // Delivers events until `done` holds; false when it never does.
  static bool Until(const std::function<bool()>& done, int ms = 20000) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
      if (t.elapsed() > ms) return false;
      QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
  }
  // The page file shown and loaded in full.
  bool PageFileShown() {
    return Until([this] {
      return web->Browser() && web->ReadyState() == 4 &&
             web->Browser()->Url() == QUrl::fromLocalFile(QString::fromStdString(Path("tmp.htm")));
    });
  }
  QVariant Js(const QString& js) {
    QVariant out;
    bool got = false;
    web->Browser()->RunJavaScript(js, [&](const QVariant& v) {
      out = v;
      got = true;
    });
    EXPECT_TRUE(Until([&] { return got; }));
    return out;
  }
  QString PlainText() { return Js("document.body ? document.body.innerText : ''").toString(); }
  void Click(QPoint at) {
    QWidget* target = web->Browser()->InputWidget();
    ASSERT_NE(target, nullptr);
    const QPointF p(at), global(target->mapToGlobal(at));
    QMouseEvent press(QEvent::MouseButtonPress, p, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, p, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QApplication::sendEvent(target, &release);
  }
  // The centre of the first element that `selector` finds (of its first
  // line, when it wraps), in view pixels.
  QPoint CentreOf(const QString& selector) {
    const QVariantList r =
        Js("(function(){var r=document.querySelector(\"" + selector +
           "\").getClientRects()[0];return [r.left+r.width/2,r.top+r.height/2];})()")
            .toList();
    EXPECT_EQ(r.size(), 2) << selector.toStdString();
    if (r.size() != 2) return {};
    return QPoint(r[0].toInt(), r[1].toInt());
  }

  std::unique_ptr<GameApp> app;
  MainWindow* window = nullptr;
  WebViewWidget* web = nullptr;
};

TEST_F(WebWindow, BrowserStartsOnlyWhenThePageIsShown) {
  // The empty page of a game load goes to an area no one sees yet.
  g.Act([this] { ShowEmptyPage(g, "000080"); });
  Run({"setmode= 1", "'quadro'"});
  EXPECT_FALSE(web->Started());
  Run({"setmode= 2"});
  ASSERT_TRUE(web->Started());
  // The switch waited for its empty page without giving up; the run's end
  // then showed the page file.
  EXPECT_TRUE(g.debugLines.empty()) << g.debugLines.front();
  EXPECT_TRUE(PageFileShown());

  // Later empty pages are written into the blank page the view goes to.
  g.Act([this] { ShowEmptyPage(g, "000080"); });
  EXPECT_TRUE(Until([this] { return web->ReadyState() == 4; }, 5000));
  EXPECT_TRUE(g.debugLines.empty()) << g.debugLines.front();
  EXPECT_EQ(web->Browser()->Url(), QUrl("about:blank"));
  EXPECT_EQ(Js("getComputedStyle(document.body).backgroundColor").toString().toStdString(),
            "rgb(0, 0, 128)");
}

TEST_F(WebWindow, PageShowsAccentsAndAScriptLinkRunsOnceAClick) {
  Script("pagina", {"setmode= 2", "'<p id=t>Olá — “diário” do faroleiro</p>'",
                    "linktel= Virar a página,vira"});
  Script("vira", {"reg+ 10,1", "'<p id=t>Página virada</p>'"});
  g.s.regs[10] = "0";
  RunScript("pagina");
  ASSERT_TRUE(PageFileShown());
  EXPECT_TRUE(PlainText().contains(QString::fromUtf8("Olá — “diário” do faroleiro")));
  // Margins and colours as the page's body gives them (leftmargin=10 and
  // topmargin=0 count, marginwidth=0 does not).
  auto body = [this](const char* property) {
    return Js(QString("getComputedStyle(document.body).") + property).toString().toStdString();
  };
  EXPECT_EQ(body("marginLeft"), "10px");
  EXPECT_EQ(body("marginTop"), "0px");
  EXPECT_EQ(body("marginRight"), "8px");
  EXPECT_EQ(body("backgroundColor"), "rgb(33, 148, 57)");
  EXPECT_EQ(body("color"), "rgb(255, 255, 0)");

  const QPoint link = CentreOf("a");
  ASSERT_FALSE(link.isNull());
  Click(link);
  ASSERT_TRUE(Until([this] { return PlainText().contains(QString::fromUtf8("Página virada")); }));
  ASSERT_TRUE(PageFileShown());
  // Nothing else arrives late.
  Until([] { return false; }, 300);
  EXPECT_EQ(g.s.regs[10], "1");
  EXPECT_EQ(g.s.scriptName, "vira");
  EXPECT_TRUE(g.reportedErrors.empty());
}

// The demo game's diary, as a player meets it.
TEST_F(WebWindow, DemoDiaryPageWithItsPictureLinksAndTheWayBack) {
  CopyFiles("game");
  app->Start(Path("kelvoria"));
  g.Act([this] { TelAberDblClick(g); });
  RunScript("novo");
  for (const char* command : {"NORTE", "LESTE", "PEGAR O DI\xC1RIO", "LER O DI\xC1RIO"}) {
    g.d.Input.text = command;
    g.Act([this] { SubmitCommand(g); });
  }
  ASSERT_TRUE(g.reportedErrors.empty()) << g.reportedErrors[0];
  ASSERT_TRUE(PageFileShown());
  EXPECT_TRUE(PlainText().contains(QString::fromUtf8("12 de março")));
  // The picture came from the game folder.
  EXPECT_EQ(Js("document.querySelector('img').naturalWidth").toInt(), 670);

  Click(CentreOf("a[href='Scp=leitura2']"));
  ASSERT_TRUE(Until([this] { return PlainText().contains(QString::fromUtf8("última página")); }));
  ASSERT_TRUE(PageFileShown());

  // The outside address goes to the browser; the diary stays.
  rec.trace.clear();
  Click(CentreOf("a[href^='https:']"));
  ASSERT_TRUE(Until([this] { return !rec.trace.empty(); }, 5000));
  EXPECT_EQ(rec.trace, Lines{"open https://pt.wikipedia.org/wiki/Farol"});
  Until([] { return false; }, 300);
  EXPECT_EQ(web->Browser()->Url(), QUrl::fromLocalFile(QString::fromStdString(Path("tmp.htm"))));
  EXPECT_TRUE(PlainText().contains(QString::fromUtf8("última página")));

  // Closing the diary goes back into the game.
  Click(CentreOf("a[href='Scp=casa']"));
  ASSERT_TRUE(Until([this] { return g.s.mode == ScreenMode::Picture; }, 5000));
  EXPECT_EQ(g.s.scriptName, "casa");
  EXPECT_TRUE(window->WidgetOf("Tela")->isVisibleTo(window));
  EXPECT_TRUE(g.reportedErrors.empty());
}

}  // namespace
}  // namespace kv
