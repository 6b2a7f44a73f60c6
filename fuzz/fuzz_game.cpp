/*
 * Prepares what the game fuzz harnesses need: a Qt application on the offscreen platform, one
 * scratch game folder for the whole process, and a game set up afresh for each input. GameFolder
 * builds the application before it makes the folder. RestoreFolder redraws only the pictures that
 * are missing but rewrites both object files every time. SetUpGame calls both, then fills the
 * session so that its object list and table agree line for line with those files, eight fields per
 * object.
 */
#include "fuzz/fuzz_game.h"

#include <unistd.h>

#include <QGuiApplication>
#include <QImage>
#include <cstdlib>

#include "engine/defaults.h"
#include "engine/linefile.h"
#include "engine/scratch_folder.h"
#include "screens/test_surfaces.h"

namespace kv::fuzz {

namespace {

QGuiApplication* gApp = nullptr;

void MakeApp() {
  if (gApp) return;
  // The last argument 0 keeps a platform that the environment already names.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  // Static because the application keeps using argc and argv for as long as it lives; it is never
  // deleted.
  static int argc = 1;
  static char name[] = "fuzz";
  static char* argv[] = {name, nullptr};
  gApp = new QGuiApplication(argc, argv);
}

void SavePicture(const std::string& name, const char* format) {
  QImage img(12, 8, QImage::Format_RGB32);
  img.fill(qRgb(40, 90, 200));
  for (int x = 0; x < 6; ++x) img.setPixel(x, 2, 0xFFFF00FF);  // magenta: left out
  img.save(QString::fromStdString(GameFolder() + name), format);
}

}  // namespace

const std::string& GameFolder() {
  MakeApp();
  // In memory where there is such a folder: every run saves its files.
  static const testing::ScratchFolder folder(access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "");
  // An empty path means the folder could not be made, and no input can run without it.
  if (folder.path().empty()) std::abort();
  return folder.path();
}

void WriteFile(const std::string& name, const std::string& bytes) {
  SaveBytes(GameFolder() + name, bytes);
}

void RestoreFolder() {
  static const struct {
    const char* name;
    const char* format;
  } pictures[] = {
      {"chave.png", "PNG"}, {"casa.jpg", "JPEG"}, {"bot.bmp", "BMP"}, {"U-bot1.bmp", "BMP"}};
  for (const auto& p : pictures)
    if (access((GameFolder() + p.name).c_str(), F_OK) != 0) SavePicture(p.name, p.format);
  WriteFile("chave.obj", "chave\r\nChave\r\numa chave\r\njog\r\nchave.png\r\n\r\n\r\n\r\n");
  WriteFile("concha.obj", "concha\r\nConcha\r\numa concha\r\nposic1\r\ncasa.jpg\r\n1\r\n\r\n\r\n");
}

void SetUpGame(Game& g) {
  MakeApp();
  RestoreFolder();
  g.SetProgramPath(GameFolder() + "kelvoria");
  g.s.defs = BuiltinDefs();
  g.s.defs.resize(107);
  g.typingPauses = false;
  // Short enough that a script that loops costs little time per input.
  g.statementLimit = 20000;
  testing::SizeSurfaces(g.d);
  g.s.objs = {"chave", "concha"};
  g.s.objx = {"chave",  "Chave",  "uma chave",  "jog",    "chave.png", "",  "", "",
              "concha", "Concha", "uma concha", "posic1", "casa.jpg",  "1", "", ""};
  g.s.posic = "posic1";
}

}  // namespace kv::fuzz
