// Program entry of the game program: the application, the game with its
// window, the start-up, and the message loop.
#include <QApplication>
#include <QCoreApplication>
#include <string_view>

#include "engine/strings.h"
#include "shell/app.h"
#include "shell/quit_signals.h"
#include "world/game.h"
#include "world/gamesession.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QCoreApplication::setApplicationName("kelvoria");
  kv::Game game;
  game.decimalSeparator = kv::LocaleDecimalSeparator();
  const std::string programFile = QCoreApplication::applicationFilePath().toStdString();
  // One program per folder, held until the exit save is done: a second
  // program, or the updater, would otherwise write over the same files.
  kv::ProgramLock lock;
  std::string busy;
  if (!kv::HoldProgramFolder(lock, programFile, busy)) {
    kv::ShowErrorBox(busy);
    return 1;
  }
  int status = 0;
  {
    kv::GameApp parts(game);
    parts.Start(programFile);
    // "--watch": the author's edits are noticed while the game plays.
    for (int i = 1; i < argc; ++i)
      if (std::string_view(argv[i]) == "--watch") parts.Watch();
    parts.window.ShowCentred();
    // It comes up as the active window, also where no window manager gives
    // it the focus: its first activation starts the opening music.
    parts.window.activateWindow();
    kv::QuitOnTerminationSignals();
    status = app.exec();
  }
  // Every way out (the exit button, the update hand-over, the system closing
  // the window) ends the loop here; the save runs once.
  kv::FormDestroy(game);
  return status;
}
