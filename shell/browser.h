#pragma once
// The browser engine behind the web page area, as the shell sees it.
//
// The view itself (Qt WebEngine) lives in a module of its own, carried
// inside the program and loaded the first time a web page is shown: linked
// into the program, the engine's libraries and the OpenGL set-up they ask
// for cost every start about half a second, also in a game that never shows
// a web page (bench/README.md). Only the module includes Qt WebEngine.
#include <QColor>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <functional>

class QWidget;

namespace kv {

class BrowserView {
 public:
  virtual ~BrowserView() = default;
  // The view, a child of the page area.
  virtual QWidget* Widget() = 0;
  // The widget that receives the pointer and the keys.
  virtual QWidget* InputWidget() = 0;
  // Stops what is loading and opens an address: "about:blank", or a page
  // file, whose folder is then the only one the view shows files of.
  virtual void Load(const QUrl& url) = 0;
  // Stops what is loading and shows an HTML text; addresses in it resolve
  // against `base`.
  virtual void LoadHtml(const QString& html, const QUrl& base) = 0;
  // From a request to load until that page is loaded.
  virtual bool Loading() const = 0;
  virtual QUrl Url() const = 0;
  // The colour shown where the page paints nothing (before it paints).
  virtual void SetBackground(const QColor& colour) = 0;
  // The page's pixels at `factor` logical pixels each.
  virtual void SetZoom(double factor) = 0;
  virtual void Focus() = 0;
  virtual void RunJavaScript(const QString& js, std::function<void(const QVariant&)> done) = 0;

  // Set by the page area. A link the game handles was followed: an address
  // holding "Scp=" (clicked, or followed by the page's script once per
  // page), or any other address the player clicked that is no page of the
  // game folder (an outside address, "http://" or "https://", among them).
  // The view never loads these itself. Addresses of the game folder come in
  // their "file:///" form.
  std::function<void(const QString& address)> onLinkFollowed;
};

// The module's one entry, by this name.
using MakeBrowserViewFunction = BrowserView* (*)(QWidget* parent);
inline constexpr char kMakeBrowserView[] = "kvMakeBrowserView";

// Loads the module (once) and makes a view in `parent`; null when the
// browser engine cannot be loaded.
BrowserView* MakeBrowserView(QWidget* parent);

}  // namespace kv
