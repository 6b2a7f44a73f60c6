// Program entry of the game program: the application, the game, its window,
// the start-up, and the message loop.
#include <QApplication>
#include <QCoreApplication>

#include "engine/strings.h"
#include "screens/widgets/main_window.h"
#include "shell/quit_signals.h"
#include "shell/window_shell.h"
#include "world/game.h"
#include "world/gamesession.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QCoreApplication::setApplicationName("kelvoria");
  kv::Game game;
  game.decimalSeparator = kv::LocaleDecimalSeparator();
  // A failure that ends an action is shown in the standard error box; the
  // program then waits for input again.
  game.onError = kv::ShowErrorBox;
  kv::MainWindow window(game);
  game.SetView(&window);
  kv::WireWindowShell(window, game);
  const std::string program = QCoreApplication::applicationFilePath().toStdString();
  game.Act([&game, &program] { kv::FormCreate(game, program); });
  window.ShowCentred();
  kv::QuitOnTerminationSignals();
  const int status = app.exec();
  // Every way out (the exit button, the update hand-over, the system closing
  // the window) ends the loop here; the save runs once.
  kv::FormDestroy(game);
  return status;
}
