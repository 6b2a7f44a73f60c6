#include "shell/browser/game_folder_scheme.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>

namespace kv {

namespace {

const QString kFilePrefix = "file:";
const QString kGamePrefix = QString(kGameScheme) + ":";

}  // namespace

bool IsPageFile(const QString& path) {
  return path.endsWith(".htm", Qt::CaseInsensitive) || path.endsWith(".html", Qt::CaseInsensitive);
}

void RegisterGameScheme() {
  // No flags: a scheme that is neither local nor secure nor open to
  // cross-origin requests, whose pages may load no file: address.
  QWebEngineUrlScheme scheme(kGameScheme);
  scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
  QWebEngineUrlScheme::registerScheme(scheme);
}

QUrl ToGameScheme(const QUrl& fileUrl) {
  if (!fileUrl.isLocalFile()) return fileUrl;
  const QString text = QString::fromLatin1(fileUrl.toEncoded());
  return QUrl::fromEncoded((kGamePrefix + text.mid(kFilePrefix.size())).toLatin1());
}

QUrl ToFileForm(const QUrl& url) {
  if (url.scheme() != kGameScheme) return url;
  return QUrl::fromLocalFile(url.path());
}

QString ToFileForm(const QString& address) {
  if (!address.startsWith(kGamePrefix)) return address;
  return kFilePrefix + address.mid(kGamePrefix.size());
}

void GameFolderScheme::SetFolder(const QString& folder) {
  folder_ = QFileInfo(folder).canonicalFilePath();
}

void GameFolderScheme::requestStarted(QWebEngineUrlRequestJob* job) {
  if (job->requestMethod() != "GET") {
    job->fail(QWebEngineUrlRequestJob::RequestDenied);
    return;
  }
  // The file itself, links followed: one that only lies in the folder by a
  // link to somewhere else is not the folder's.
  const QString path = QFileInfo(job->requestUrl().path()).canonicalFilePath();
  if (folder_.isEmpty() || !path.startsWith(folder_ + "/") || !QFileInfo(path).isFile()) {
    job->fail(QWebEngineUrlRequestJob::UrlNotFound);
    return;
  }
  auto* file = new QFile(path, job);
  if (!file->open(QIODevice::ReadOnly)) {
    job->fail(QWebEngineUrlRequestJob::UrlNotFound);
    return;
  }
  if (!IsPageFile(path)) {
    const QMimeType type = QMimeDatabase().mimeTypeForFile(path, QMimeDatabase::MatchExtension);
    job->reply(type.name().toLatin1(), file);
    return;
  }
  // The page names its pictures by their file addresses; in the scheme's
  // form they come from here too. (A file outside the folder stays out.)
  QByteArray page = file->readAll();
  page.replace("file:///", QByteArray(kGameScheme) + ":///");
  auto* buffer = new QBuffer(job);
  buffer->setData(page);
  buffer->open(QIODevice::ReadOnly);
  job->reply("text/html", buffer);
}

void PageRequestFilter::interceptRequest(QWebEngineUrlRequestInfo& info) {
  const QUrl url = info.requestUrl();
  const QString scheme = url.scheme();
  if (scheme == "data" || scheme == "blob" || scheme == "about") return;
  bool allowed = false;
  if (scheme == kGameScheme) {
    // The scheme's pages share one origin: a page in a frame, like a
    // file that a script fetches, could be read by the page around it.
    switch (info.resourceType()) {
      case QWebEngineUrlRequestInfo::ResourceTypeMainFrame:
        allowed = IsPageFile(url.path());
        break;
      case QWebEngineUrlRequestInfo::ResourceTypeImage:
        allowed = true;
        break;
      default:  // a frame, or read by a script (XHR, fetch), run as one, sent
        break;
    }
  }
  if (!allowed) info.block(true);
}

}  // namespace kv
