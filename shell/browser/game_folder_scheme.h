#pragma once
// What a page of the web view may load. The page file and its pictures come
// through a scheme of the view's own, whose handler answers only for files
// of the game folder; only page files as the page and pictures are asked
// of it, so a script reads no file, not even one of the game folder. Every
// other request (other local files, the network) is refused before it is
// made.
//
// The game writes its page as the engine always has: "tmp.htm" in the game
// folder, pictures as "file:///..." addresses. The view loads it in the
// scheme's form ("kelvoria:///..."), and turns every address back into the
// file form before anyone outside the view sees it.
#include <QString>
#include <QUrl>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineUrlSchemeHandler>

namespace kv {

inline constexpr char kGameScheme[] = "kelvoria";

// A page file of the game (".htm", ".html"): what may load as a page.
bool IsPageFile(const QString& path);

// Makes the scheme known to the browser engine: once, before it starts.
void RegisterGameScheme();

// The scheme's form of a local file's address, and the file form of an
// address in the scheme's (other addresses stay as they are).
QUrl ToGameScheme(const QUrl& fileUrl);
QUrl ToFileForm(const QUrl& url);
QString ToFileForm(const QString& address);

// Answers the scheme's requests with the files of one folder.
class GameFolderScheme : public QWebEngineUrlSchemeHandler {
 public:
  using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;
  // The game folder: the folder of the page file shown. Nothing is
  // answered before there is one.
  void SetFolder(const QString& folder);
  void requestStarted(QWebEngineUrlRequestJob* job) override;

 private:
  QString folder_;  // canonical, without the final "/"
};

// Lets a page load only what it shows: a page file of the scheme as the
// page (no frame), pictures of the scheme, and what it holds itself
// (data:, blob:, about:).
class PageRequestFilter : public QWebEngineUrlRequestInterceptor {
 public:
  using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
  void interceptRequest(QWebEngineUrlRequestInfo& info) override;
};

}  // namespace kv
