// Program entry of the game program.
#include <QApplication>
#include <QCoreApplication>
#include <iostream>

#include "engine/strings.h"
#include "world/game.h"
#include "world/gamesession.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  kv::Game game;
  game.onError = [](const std::string& text) { std::cerr << kv::Cp1252ToUtf8(text) << "\n"; };
  kv::FormCreate(game, QCoreApplication::applicationFilePath().toStdString());
  return 0;
}
