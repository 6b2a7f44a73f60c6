// The browser view of the web page area (Qt WebEngine): the module loaded
// the first time a web page is shown (shell/browser.h).
#include <unistd.h>

#include <QtWebEngineQuick/qtwebenginequickglobal.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QKeyEvent>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include "shell/browser.h"
#include "shell/browser/game_folder_scheme.h"

namespace kv {

namespace {

// The browser engine reads its switches once, when it starts (with its
// first profile), from the environment. Chromium cannot sandbox itself as
// root and must be told so; without a GPU (a virtual X server) it draws in
// software; switches given by the user win here. Whatever the user gives,
// the engine reaches no network: the requests of a page are filtered one by
// one (PageRequestFilter), but a page's peer connections (WebRTC) open
// sockets of their own. They may use no UDP and only a proxy for TCP, and
// the proxy is an address where nothing listens, loopback included.
// Programs started later (the desktop's browser, which may be built on the
// same engine) get the environment as it was.
class EngineSwitches {
 public:
  EngineSwitches() : given_(qEnvironmentVariableIsSet(kName)), saved_(qgetenv(kName)) {
    QByteArray flags = saved_;
    if (flags.isEmpty()) {
      flags = "--disable-gpu";
      if (geteuid() == 0) flags += " --no-sandbox";
    }
    flags +=
        " --force-webrtc-ip-handling-policy=disable_non_proxied_udp"
        " --proxy-server=127.0.0.1:9 --proxy-bypass-list=<-loopback>";
    qputenv(kName, flags);
  }
  ~EngineSwitches() {
    if (given_)
      qputenv(kName, saved_);
    else
      qunsetenv(kName);
  }

 private:
  static constexpr char kName[] = "QTWEBENGINE_CHROMIUM_FLAGS";
  bool given_;
  QByteArray saved_;
};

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
// arrives encoded in the address), in its file form.
QString AddressText(const QUrl& url) {
  return ToFileForm(QUrl::fromPercentEncoding(url.toEncoded()));
}

// How long after the player's click or key a link it followed counts as
// clicked: the navigation comes from the page's process a moment later.
constexpr qint64 kPlayerActionMs = 3000;

// The page decides which navigations load: links the game handles are
// cancelled before they load anything and handed to the game. Nothing
// outside the game folder loads in the view.
class Page : public QWebEnginePage {
 public:
  Page(BrowserView& owner, QWidget* view, QWebEngineProfile* profile)
      : QWebEnginePage(profile, view), owner_(owner), view_(view) {
    qApp->installEventFilter(this);
    // Whatever the page asks for beyond showing itself (camera, microphone,
    // position, notifications ...) is refused.
    connect(this, &QWebEnginePage::featurePermissionRequested, this,
            [this](const QUrl& origin, Feature feature) {
              setFeaturePermission(origin, feature, PermissionDeniedByUser);
            });
  }

  // The game shows a new page: its script may follow one script link on
  // its own.
  void NewPage() { scriptFollowed_ = false; }

 protected:
  bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override {
    const QString scheme = url.scheme().toLower();
    // The blank page and the texts the view writes itself.
    if (scheme == "about" || scheme == "data") return true;
    const bool followed = type == NavigationTypeLinkClicked || type == NavigationTypeFormSubmitted;
    const QString address = AddressText(url);
    if (scheme == kGameScheme && address.contains("Scp=")) {
      if (!isMainFrame) return false;
      // A script link runs its script once per click; one that the page's
      // script follows runs as a click would, but once per page.
      if (followed && TakePlayerAction()) {
        Report(address);
      } else if (!scriptFollowed_) {
        scriptFollowed_ = true;
        Report(address);
      }
      return false;
    }
    if (scheme == kGameScheme && IsPageFile(url.path()) && isMainFrame) return true;
    // Nothing else loads here, an outside page not even in a frame. What
    // the player clicked goes to the game, which opens a web address in the
    // browser; a page's script, a redirect or a refresh sends nothing.
    if (isMainFrame && followed && TakePlayerAction())
      Report(scheme == "http" || scheme == "https" ? url.toString() : address);
    return false;
  }

  // The page sees no file of the player's, not even one the player picks.
  QStringList chooseFiles(FileSelectionMode, const QStringList&, const QStringList&) override {
    return {};
  }

  // Notes the player's clicks and keys in the view.
  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type t = event->type();
    bool action = t == QEvent::MouseButtonPress || t == QEvent::MouseButtonRelease;
    if (t == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      action = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space;
    }
    if (action && watched->isWidgetType()) {
      auto* w = static_cast<QWidget*>(watched);
      if (w == view_ || view_->isAncestorOf(w)) playerAction_.start();
    }
    return false;
  }

 private:
  // Whether the player clicked or pressed a key just now; each action
  // counts for one link.
  bool TakePlayerAction() {
    const bool recent = playerAction_.isValid() && playerAction_.elapsed() <= kPlayerActionMs;
    playerAction_.invalidate();
    return recent;
  }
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
  QWidget* view_;
  QElapsedTimer playerAction_;   // since the player's last click or key
  bool scriptFollowed_ = false;  // the page's script followed a script link
};

// A page shows the game's HTML and pictures and runs its scripts, and
// nothing more: no other local file, no network, no windows, clipboard,
// plugins or storage, and no program of the desktop for unknown schemes.
void Confine(QWebEngineSettings* s) {
  using S = QWebEngineSettings;
  for (S::WebAttribute off :
       {S::LocalContentCanAccessFileUrls, S::LocalContentCanAccessRemoteUrls,
        S::JavascriptCanOpenWindows, S::JavascriptCanAccessClipboard, S::JavascriptCanPaste,
        S::PluginsEnabled, S::PdfViewerEnabled, S::LocalStorageEnabled, S::DnsPrefetchEnabled,
        S::HyperlinkAuditingEnabled, S::NavigateOnDropEnabled, S::FullScreenSupportEnabled,
        S::ScreenCaptureEnabled, S::AllowRunningInsecureContent,
        S::AllowGeolocationOnInsecureOrigins, S::AllowWindowActivationFromJavaScript,
        S::AutoLoadIconsForPage, S::TouchIconsEnabled})
    s->setAttribute(off, false);
  s->setAttribute(S::WebRTCPublicInterfacesOnly, true);
  s->setUnknownUrlSchemePolicy(S::DisallowUnknownUrlSchemes);
}

class View : public BrowserView {
 public:
  explicit View(QWidget* parent) : view_(new QWebEngineView(parent)) {
    // A profile of the view's own, kept in memory only, whose scheme
    // serves the game folder; it ends with the page.
    auto* profile = new QWebEngineProfile();
    scheme_ = new GameFolderScheme(profile);
    profile->installUrlSchemeHandler(kGameScheme, scheme_);
    page_ = new Page(*this, view_, profile);
    profile->setParent(page_);
    page_->setUrlRequestInterceptor(new PageRequestFilter(page_));
    view_->setPage(page_);
    Confine(page_->settings());
    // The page file has no character set of its own: it is the game's
    // Windows-1252 text.
    page_->settings()->setDefaultTextEncoding("windows-1252");
    QWebEngineScript margins;
    margins.setSourceCode(kBodyMargins);
    margins.setInjectionPoint(QWebEngineScript::DocumentReady);
    margins.setWorldId(QWebEngineScript::ApplicationWorld);
    page_->scripts().insert(margins);
    // A load asked for is under way from the request until it finishes; a
    // finish that comes before the request's own start belongs to the load
    // it stopped.
    QObject::connect(page_, &QWebEnginePage::loadStarted, view_, [this] { started_ = true; });
    QObject::connect(page_, &QWebEnginePage::loadFinished, view_, [this](bool) {
      if (started_) loading_ = false;
    });
  }

  // The view and its page end with this object, not later with the view's
  // parent: the page answers the scripts it still runs as it ends, and the
  // answers and its signals reach this object and its owner.
  ~View() override { delete view_; }
  View(const View&) = delete;
  View& operator=(const View&) = delete;

  QWidget* Widget() override { return view_; }
  QWidget* InputWidget() override { return view_->focusProxy() ? view_->focusProxy() : view_; }
  void Load(const QUrl& url) override {
    Asked();
    // The page file's folder is the game folder.
    if (url.isLocalFile()) scheme_->SetFolder(QFileInfo(url.toLocalFile()).absolutePath());
    view_->load(ToGameScheme(url));
  }
  void LoadHtml(const QString& html, const QUrl& base) override {
    if (view_->url() != QUrl("about:blank") || view_->page()->isLoading()) {
      Asked();
      view_->setHtml(html, ToGameScheme(base));
      return;
    }
    // The blank page writes the text into itself. Loading it as a new
    // document instead (setHtml) is a navigation of its own, which costs a
    // few hundred milliseconds at every switch to the web page.
    view_->stop();
    page_->NewPage();
    ++writing_;
    const QString text = QJsonDocument(QJsonArray{html}).toJson(QJsonDocument::Compact);
    view_->page()->runJavaScript(
        "document.open(); document.write(" + text + "[0]); document.close();",
        QWebEngineScript::ApplicationWorld, [this](const QVariant&) { --writing_; });
  }
  bool Loading() const override { return loading_ || writing_ > 0; }
  QUrl Url() const override { return ToFileForm(view_->url()); }
  void SetBackground(const QColor& colour) override { view_->page()->setBackgroundColor(colour); }
  void SetZoom(double factor) override { view_->setZoomFactor(factor); }
  void Focus() override { view_->setFocus(Qt::OtherFocusReason); }
  void RunJavaScript(const QString& js, std::function<void(const QVariant&)> done) override {
    view_->page()->runJavaScript(js, [done = std::move(done)](const QVariant& v) { done(v); });
  }

 private:
  void Asked() {
    page_->NewPage();
    view_->stop();
    loading_ = true;
    started_ = false;
  }

  QWebEngineView* view_;
  Page* page_ = nullptr;
  GameFolderScheme* scheme_ = nullptr;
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
    kv::EngineSwitches switches;
    kv::RegisterGameScheme();
    // The engine shares OpenGL resources through a context that Qt WebEngine
    // makes at the application's start when it is linked; loaded later, it
    // is made here, before the first view (Qt 6.4 allows this with a
    // warning, which the loader keeps quiet).
    QtWebEngineQuick::initialize();
    return new kv::View(parent);  // the engine starts here
  }
  return new kv::View(parent);
}
