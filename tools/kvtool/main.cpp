// kvtool: developer tools. "kvtool play GAME_FOLDER [--name NAME] [--typing]"
// runs the headless player on a game folder, reading steps from standard input;
// "kvtool lint" checks a game folder, "kvtool words" lists the command words,
// "kvtool lsp" serves an editor, "kvtool grammar" writes the editors' syntax;
// "kvtool publish" and "kvtool keygen" are the publisher's tools; "kvtool
// record" turns a player's session record into a walkthrough.
#include <sys/stat.h>

#include <QApplication>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "tools/kvtool/demo_assets.h"
#include "tools/kvtool/grammar.h"
#include "tools/kvtool/lint.h"
#include "tools/kvtool/lsp.h"
#include "tools/kvtool/package_art.h"
#include "tools/kvtool/player.h"
#include "tools/kvtool/publish.h"
#include "tools/kvtool/record.h"
#include "tools/kvtool/updater_pictures.h"
#include "tools/kvtool/words.h"

namespace {
int Usage() {
  std::cerr << "usage: kvtool play GAME_FOLDER [--name NAME] [--typing] [--trace] [--watch]\n"
               "              < walkthrough\n"
               "       kvtool lint GAME_FOLDER [--name NAME]\n"
               "       kvtool words [WORD...]\n"
               "       kvtool lsp [--name NAME]\n"
               "       kvtool grammar textmate|ksyntax\n"
               "       kvtool publish GAME_FOLDER OUT_DIR [--version TEXT --package FILE"
               " --sign SECRET_FILE]\n"
               "       kvtool keygen SECRET_FILE\n"
               "       kvtool record GAME_FOLDER OUT.txt [--name NAME]\n";
  return 2;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "demo-assets") == 0) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    return kv::MakeDemoAssets(argv[2]);
  }
  if (argc == 3 && std::strcmp(argv[1], "updater-pictures") == 0) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    return kv::MakeUpdaterPictures(argv[2]);
  }
  if (argc == 4 && std::strcmp(argv[1], "icons") == 0) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    return kv::MakePackageIcons(argv[2], argv[3]);
  }
  if (argc >= 2 && std::strcmp(argv[1], "lint") == 0) return kv::LintCommand(argc, argv);
  if (argc >= 2 && std::strcmp(argv[1], "words") == 0) return kv::WordsCommand(argc, argv);
  if (argc >= 2 && std::strcmp(argv[1], "lsp") == 0) return kv::lsp::LspCommand(argc, argv);
  if (argc >= 2 && std::strcmp(argv[1], "grammar") == 0) return kv::GrammarCommand(argc, argv);
  if (argc >= 2 && std::strcmp(argv[1], "publish") == 0) return kv::PublishCommand(argc, argv);
  if (argc >= 2 && std::strcmp(argv[1], "keygen") == 0) return kv::KeygenCommand(argc, argv);
  if (argc >= 2 && std::strcmp(argv[1], "record") == 0) return kv::RecordCommand(argc, argv);
  if (argc < 3 || std::strcmp(argv[1], "play") != 0) return Usage();
  std::string folder = argv[2], name = "kelvoria";
  bool typing = false, trace = false, watch = false;
  for (int i = 3; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--name" && i + 1 < argc)
      name = argv[++i];
    else if (a == "--typing")
      typing = true;
    else if (a == "--trace")
      trace = true;
    else if (a == "--watch")
      watch = true;
    else
      return Usage();
  }
  struct stat st;
  if (stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    std::cerr << "kvtool: no game folder " << folder << "\n";
    return 2;
  }
  // The window exists but is never shown.
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  // The player ends the program itself, also when its window closes.
  app.setQuitOnLastWindowClosed(false);
  kv::Player player(folder, name, typing, std::cout, trace);
  if (watch) player.Watch();
  return player.Play(std::cin);
}
