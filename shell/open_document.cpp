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
    QDesktopServices::openUrl(QUrl(t));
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
