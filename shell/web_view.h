#pragma once
// The web page area of screen mode "2". Its browser view (shell/browser.h)
// is made the first time the area is shown, so that a game that never
// shows a web page never loads the browser engine; until then, and on a
// platform without a display (the headless player's), the area shows the
// page's background colour and keeps the last page it was given for later.
#include <QColor>
#include <QUrl>
#include <QWidget>
#include <functional>
#include <memory>

namespace kv {

class BrowserView;

class WebViewWidget : public QWidget {
 public:
  explicit WebViewWidget(QWidget* parent);
  ~WebViewWidget() override;

  // Makes the browser view when there is none yet and the platform can show
  // one, and loads the last page asked for.
  void Start();
  bool Started() const { return view_ != nullptr; }
  // Stops loading and opens a local file by its path, or "about:blank".
  void Navigate(const QString& path);
  // The document from an HTML text; addresses in it resolve against `base`.
  void ShowHtml(const QString& html, const QUrl& base);
  // 1 from a request to load until that page is loaded, 4 when the view is
  // idle; never 2 or 3, which this view does not tell apart.
  int ReadyState() const;
  // The page's document takes the keyboard focus.
  void FocusPage();
  // The page's pixels at `factor` logical pixels each (the window's scale).
  void SetZoom(double factor);
  BrowserView* Browser() const { return view_.get(); }

  // A followed link for the game: an address holding "Scp=" or a clicked
  // outside address. It comes from the event loop, after the view's own
  // handling of the click.
  std::function<void(const QString& address)> onLinkFollowed;

 protected:
  void paintEvent(QPaintEvent*) override;
  void resizeEvent(QResizeEvent*) override;

 private:
  void Load();

  std::unique_ptr<BrowserView> view_;
  bool failed_ = false;  // the browser engine could not be loaded
  // The last page asked for: an HTML text, or a file or blank address.
  bool html_ = false;
  QString text_;
  QUrl url_;
  bool requested_ = false;  // some page was asked for at all
  QColor background_{Qt::white};
  double zoom_ = 1;
};

}  // namespace kv
