// The baselines of the start-up benchmark: a bare Qt window of the game
// window's size, without a border, shown and left to the event loop; with
// the argument "text", a line of text on it (the fonts are set up).
#include <QApplication>
#include <QLabel>
#include <QWidget>
#include <cstring>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window(nullptr, Qt::Window | Qt::FramelessWindowHint);
  window.resize(900, 420);
  if (argc > 1 && std::strcmp(argv[1], "text") == 0)
    (new QLabel("Kelvoria, o farol apagado", &window))->move(10, 10);
  window.show();
  return app.exec();
}
