#include "shell/open_document.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

#include "screens/canvas.h"

namespace kv {

void OpenWithSystem(const std::string& target, const std::string& params) {
  const QString t = ToQt(target);
  if (t.isEmpty()) return;
  if (t.contains("://")) {
    // Of the addresses only web pages are opened: for any other scheme the
    // desktop would start whatever program it keeps for it.
    const QUrl url(t);
    const QString scheme = url.scheme().toLower();
    if (url.isValid() && (scheme == "http" || scheme == "https")) QDesktopServices::openUrl(url);
    return;
  }
  QFileInfo file(t);
  if (!file.exists() && t.endsWith(".exe", Qt::CaseInsensitive)) {
    QFileInfo linux(t.left(t.size() - 4));
    if (linux.exists()) file = linux;
  }
  if (file.isFile() && file.isExecutable()) {
    QProcess::startDetached(file.absoluteFilePath(), QProcess::splitCommand(ToQt(params)));
    return;
  }
  QDesktopServices::openUrl(QUrl::fromLocalFile(file.absoluteFilePath()));
}

}  // namespace kv
