// The browser view of the web page area (Qt WebEngine): the module loaded
// the first time a web page is shown (shell/browser.h).
#include <unistd.h>

#include <QtWebEngineQuick/qtwebenginequickglobal.h>
#include <QJsonArray>
#include <QJsonDocument>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include "shell/browser.h"

namespace kv {

namespace {

// The browser engine reads its switches once, when it starts. Chromium
// cannot sandbox itself as root and must be told so; without a GPU (a
// virtual X server) it draws in software. Switches given by the user win.
void PrepareBrowserEngine() {
  if (qEnvironmentVariableIsSet("QTWEBENGINE_CHROMIUM_FLAGS")) return;
  QByteArray flags = "--disable-gpu";
  if (geteuid() == 0) flags += " --no-sandbox";
  qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags);
}

// The margins of a page body as the engine's pages mean them: the
// attributes leftmargin, topmargin, rightmargin and bottommargin give them,
// 8 pixels where none is given, and marginwidth and marginheight count for
// nothing. (Chromium lets marginwidth=0 win, which would put the text
// against the view's hidden left edge and the right-aligned pictures under
// its hidden right edge.)
const char kBodyMargins[] = R"js(
(function () {
  var b = document.body;
  if (!b) return;
  var sides = {leftmargin: 'marginLeft', rightmargin: 'marginRight',
               topmargin: 'marginTop', bottommargin: 'marginBottom'};
  for (var a in sides) {
    var v = (b.getAttribute(a) || '').trim();
    b.style[sides[a]] = /^[0-9]+$/.test(v) ? v + 'px' : '8px';
  }
})();
)js";

// The address as text, percent codes decoded (a script name with accents
// arrives encoded in the address).
QString AddressText(const QUrl& url) { return QUrl::fromPercentEncoding(url.toEncoded()); }

// The page decides which navigations load: links the game handles are
// cancelled before they load anything and handed to the game once per click.
class Page : public QWebEnginePage {
 public:
  Page(BrowserView& owner, QObject* parent) : QWebEnginePage(parent), owner_(owner) {}

 protected:
  bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override {
    if (!isMainFrame) return true;
    const QString scheme = url.scheme();
    if (scheme == "http" || scheme == "https") {
      // An outside page never replaces the game's page. Only what the player
      // clicked goes out to the browser; a redirect or a script does not.
      if (type == NavigationTypeLinkClicked || type == NavigationTypeFormSubmitted)
        Report(url.toString());
      return false;
    }
    const QString address = AddressText(url);
    if (!address.contains("Scp=")) return true;
    Report(address);
    return false;
  }

 private:
  // Later, from the event loop: the game may show a new page at once, which
  // must not happen inside the engine's own handling of this request.
  void Report(const QString& address) {
    QMetaObject::invokeMethod(
        this,
        [this, address] {
          if (owner_.onLinkFollowed) owner_.onLinkFollowed(address);
        },
        Qt::QueuedConnection);
  }
  BrowserView& owner_;
};

class View : public BrowserView {
 public:
  explicit View(QWidget* parent) : view_(new QWebEngineView(parent)) {
    auto* page = new Page(*this, view_);
    view_->setPage(page);
    // The page file has no character set of its own: it is the game's
    // Windows-1252 text.
    page->settings()->setDefaultTextEncoding("windows-1252");
    QWebEngineScript margins;
    margins.setSourceCode(kBodyMargins);
    margins.setInjectionPoint(QWebEngineScript::DocumentReady);
    margins.setWorldId(QWebEngineScript::ApplicationWorld);
    page->scripts().insert(margins);
    // A load asked for is under way from the request until it finishes; a
    // finish that comes before the request's own start belongs to the load
    // it stopped.
    QObject::connect(page, &QWebEnginePage::loadStarted, view_, [this] { started_ = true; });
    QObject::connect(page, &QWebEnginePage::loadFinished, view_, [this](bool) {
      if (started_) loading_ = false;
    });
  }

  QWidget* Widget() override { return view_; }
  QWidget* InputWidget() override { return view_->focusProxy() ? view_->focusProxy() : view_; }
  void Load(const QUrl& url) override {
    Asked();
    view_->load(url);
  }
  void LoadHtml(const QString& html, const QUrl& base) override {
    if (view_->url() != QUrl("about:blank") || view_->page()->isLoading()) {
      Asked();
      view_->setHtml(html, base);
      return;
    }
    // The blank page writes the text into itself. Loading it as a new
    // document instead (setHtml) is a navigation of its own, which costs a
    // few hundred milliseconds at every switch to the web page.
    view_->stop();
    ++writing_;
    const QString text = QJsonDocument(QJsonArray{html}).toJson(QJsonDocument::Compact);
    view_->page()->runJavaScript(
        "document.open(); document.write(" + text + "[0]); document.close();",
        QWebEngineScript::ApplicationWorld, [this](const QVariant&) { --writing_; });
  }
  bool Loading() const override { return loading_ || writing_ > 0; }
  QUrl Url() const override { return view_->url(); }
  void SetBackground(const QColor& colour) override { view_->page()->setBackgroundColor(colour); }
  void SetZoom(double factor) override { view_->setZoomFactor(factor); }
  void Focus() override { view_->setFocus(Qt::OtherFocusReason); }
  void RunJavaScript(const QString& js, std::function<void(const QVariant&)> done) override {
    view_->page()->runJavaScript(js, [done = std::move(done)](const QVariant& v) { done(v); });
  }

 private:
  void Asked() {
    view_->stop();
    loading_ = true;
    started_ = false;
  }

  QWebEngineView* view_;
  bool loading_ = false;  // a load asked for has not finished
  bool started_ = false;  // ... and has started
  int writing_ = 0;       // texts being written into the blank page
};

}  // namespace

}  // namespace kv

// The module's one entry, found by its name (kMakeBrowserView).
extern "C" __attribute__((visibility("default"))) kv::BrowserView* kvMakeBrowserView(
    QWidget* parent);
extern "C" __attribute__((visibility("default"))) kv::BrowserView* kvMakeBrowserView(
    QWidget* parent) {
  static bool started = false;
  if (!started) {
    started = true;
    kv::PrepareBrowserEngine();
    // The engine shares OpenGL resources through a context that Qt WebEngine
    // makes at the application's start when it is linked; loaded later, it
    // is made here, before the first view (Qt 6.4 allows this with a
    // warning, which the loader keeps quiet).
    QtWebEngineQuick::initialize();
  }
  return new kv::View(parent);
}
