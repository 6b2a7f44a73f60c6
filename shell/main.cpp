// Program entry of the game program: the application, the game, its window,
// the start-up, and the message loop.
#include <QApplication>
#include <QCoreApplication>

#include "screens/widgets/main_window.h"
#include "world/game.h"
#include "world/gamesession.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QCoreApplication::setApplicationName("kelvoria");
  kv::Game game;
  // A failure that ends an action is shown in the standard error box; the
  // program then waits for input again.
  game.onError = kv::ShowErrorBox;
  kv::MainWindow window(game);
  game.SetView(&window);
  const std::string program = QCoreApplication::applicationFilePath().toStdString();
  game.Act([&game, &program] { kv::FormCreate(game, program); });
  window.ShowCentred();
  return app.exec();
}
