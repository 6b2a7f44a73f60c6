// Program entry of the updater novaxe: its window, then the update, then
// the end. The game program starts it with the token, its own name and the
// package name.
#include <QApplication>
#include <QTimer>
#include <string>
#include <vector>

#include "updater/update.h"
#include "updater/updater_window.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QCoreApplication::setApplicationName("novaxe");
  const std::string folder = QCoreApplication::applicationDirPath().toStdString() + "/";
  const std::vector<std::string> args(argv + 1, argv + argc);
  kv::UpdaterWindow window;
  window.ShowCentred();
  QTimer::singleShot(0, &window, [&] {
    kv::RunUpdate(folder, args, window);
    QCoreApplication::quit();
  });
  return app.exec();
}
