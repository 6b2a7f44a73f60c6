#include "shell/web_view.h"

#include <unistd.h>

#include <QGuiApplication>
#include <QPainter>
#include <QRegularExpression>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineView>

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

}  // namespace

// The page decides which navigations load: links the game handles are
// cancelled before they load anything and handed to the game once per click.
class WebViewWidget::Page : public QWebEnginePage {
 public:
  Page(WebViewWidget& owner) : QWebEnginePage(&owner), owner_(owner) {}

 protected:
  bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override {
    if (!isMainFrame) return true;
    const QString scheme = url.scheme();
    if (scheme == "http" || scheme == "https") {
      // An outside page never replaces the game's page. Only what the player
      // clicked goes out to the browser; a redirect or a script does not.
      if (type == NavigationTypeLinkClicked || type == NavigationTypeFormSubmitted)
        owner_.Report(url.toString());
      return false;
    }
    const QString address = AddressText(url);
    if (!address.contains("Scp=")) return true;
    owner_.Report(address);
    return false;
  }

 private:
  WebViewWidget& owner_;
};

WebViewWidget::WebViewWidget(QWidget* parent) : QWidget(parent) {
  setFocusPolicy(Qt::StrongFocus);
}

WebViewWidget::~WebViewWidget() = default;

void WebViewWidget::Start() {
  if (view_) return;
  // Chromium needs a display to draw on.
  const QString platform = QGuiApplication::platformName();
  if (platform == "offscreen" || platform == "minimal") return;
  PrepareBrowserEngine();
  view_ = new QWebEngineView(this);
  auto* page = new Page(*this);
  view_->setPage(page);
  // The page file has no character set of its own: it is the game's
  // Windows-1252 text.
  page->settings()->setDefaultTextEncoding("windows-1252");
  page->setBackgroundColor(background_);
  QWebEngineScript margins;
  margins.setSourceCode(kBodyMargins);
  margins.setInjectionPoint(QWebEngineScript::DocumentReady);
  margins.setWorldId(QWebEngineScript::ApplicationWorld);
  page->scripts().insert(margins);
  connect(page, &QWebEnginePage::loadStarted, this, [this] { asked_ = false; });
  view_->setGeometry(rect());
  setFocusProxy(view_);
  view_->show();
  if (requested_) Load();
}

void WebViewWidget::Load() {
  asked_ = true;
  view_->stop();
  if (html_) view_->setHtml(text_, url_);
  else view_->load(url_);
}

void WebViewWidget::Navigate(const QString& path) {
  requested_ = true;
  html_ = false;
  text_.clear();
  url_ = path == "about:blank" ? QUrl(path) : QUrl::fromLocalFile(path);
  if (view_) Load();
}

void WebViewWidget::ShowHtml(const QString& html, const QUrl& base) {
  static const QRegularExpression kBg("bgcolor=#?([0-9A-Fa-f]{6})");
  const QRegularExpressionMatch m = kBg.match(html);
  background_ = m.hasMatch() ? QColor("#" + m.captured(1)) : QColor(Qt::white);
  requested_ = true;
  html_ = true;
  text_ = html;
  url_ = base;
  if (view_) {
    view_->page()->setBackgroundColor(background_);
    Load();
  }
  update();
}

int WebViewWidget::ReadyState() const {
  if (!view_) return 4;
  return asked_ || view_->page()->isLoading() ? 1 : 4;
}

void WebViewWidget::FocusPage() {
  if (view_) view_->setFocus(Qt::OtherFocusReason);
}

void WebViewWidget::Report(const QString& address) {
  QMetaObject::invokeMethod(
      this, [this, address] { if (onLinkFollowed) onLinkFollowed(address); },
      Qt::QueuedConnection);
}

void WebViewWidget::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), background_);
}

void WebViewWidget::resizeEvent(QResizeEvent*) {
  if (view_) view_->setGeometry(rect());
}

}  // namespace kv
