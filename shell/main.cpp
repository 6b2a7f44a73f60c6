// Program entry of the game program: the command line, the folder the game
// is played in, the application, the game with its window, the start-up,
// and the message loop.
#include <QApplication>
#include <QCoreApplication>
#include <QTimer>
#include <iostream>

#include "engine/strings.h"
#include "shell/app.h"
#include "shell/command_line.h"
#include "shell/quit_signals.h"
#include "world/game.h"
#include "world/gamesession.h"
#include "world/places.h"

#ifndef KV_PROGRAM_VERSION
#define KV_PROGRAM_VERSION "1.0g"
#endif

int main(int argc, char** argv) {
  // Answered before the application exists: it needs a display.
  const kv::CommandLine line = kv::ReadCommandLine({argv + 1, argv + argc});
  const std::string name = "kelvoria";
  switch (line.action) {
    case kv::CommandLine::Action::Help:
      std::cout << kv::HelpText(name);
      return 0;
    case kv::CommandLine::Action::Version:
      std::cout << kv::VersionText(name, KV_PROGRAM_VERSION);
      return 0;
    case kv::CommandLine::Action::Wrong:
      std::cerr << name << ": " << line.wrong << "\n"
                << "Uso: " << name << " [PASTA_DO_JOGO] (" << name << " --help explica)\n";
      return 2;
    case kv::CommandLine::Action::Play:
      break;
  }

  int qtArgc = 1;  // the game folder is ours, not the toolkit's
  QApplication app(qtArgc, argv);
  QCoreApplication::setApplicationName("kelvoria");
  // The desktop entry the window belongs to (its icon and name in docks).
  QGuiApplication::setDesktopFileName("kelvoria");
  kv::Game game;
  game.decimalSeparator = kv::LocaleDecimalSeparator();
  kv::Places places;
  std::string failure;
  try {
    places = kv::FindPlaces(QCoreApplication::applicationFilePath().toStdString(), line.gameFolder,
                            kv::XdgDirsOfThisUser());
  } catch (const std::exception& e) {
    failure = e.what();
  }
  // One program per game folder, held until the exit save is done: a second
  // program, or the updater, would otherwise write over the same files.
  kv::ProgramLock lock;
  if (!failure.empty() || !kv::TakeGameFolder(lock, places, failure)) {
    kv::ShowErrorBox(failure);
    return 1;
  }
  int status = 0;
  {
    kv::GameApp parts(game);
    parts.Start(places);
    // "--watch": the author's edits are noticed while the game plays.
    if (line.watch) parts.Watch();
    parts.window.ShowCentred();
    // It comes up as the active window, also where no window manager gives
    // it the focus: its first activation starts the opening music.
    parts.window.activateWindow();
    QTimer::singleShot(0, &parts.window, [&parts] { parts.AfterFirstFrame(); });
    kv::QuitOnTerminationSignals();
    status = app.exec();
  }
  // Every way out (the exit button, the update hand-over, the system closing
  // the window) ends the loop here; the save runs once.
  kv::FormDestroy(game);
  return status;
}
