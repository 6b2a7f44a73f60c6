/*
 * Chooses how large the window shows the game's fixed-size surface, and handles the window's own
 * keys. ShowWindowAsChosen reads the scale and fullscreen settings, asks the view for the room on
 * screen and gives the view one scale. Each key handler changes a setting, calls
 * ShowWindowAsChosen, then keeps the choice in the player's settings file. F12 takes the view's
 * picture, encodes it as PNG and writes it under a new name in the screenshot folder. The shell's
 * scaleNote holds the last fallback note so that it is logged only once.
 */
#include "world/window_keys.h"

#include <QBuffer>
#include <QDir>
#include <QStandardPaths>
#include <algorithm>
#include <cstdlib>

#include "engine/errors.h"
#include "engine/saves.h"
#include "engine/strings.h"
#include "screens/limits.h"
#include "world/game.h"

namespace kv {

// Clamping to 0..kMaxSurfaceSide keeps a negative or oversized control size out of the scale
// arithmetic.
QSize DesignSize(const Game& g) {
  return QSize(std::clamp(g.d.Abok0.width, 0, kMaxSurfaceSide),
               std::clamp(g.d.Abok0.height, 0, kMaxSurfaceSide));
}

void ShowWindowAsChosen(Game& g) {
  const Settings& st = g.shell.settings;
  const QSize design = DesignSize(g);
  const bool full = st.fullscreen;
  const QSize room = g.view()->Room(full).Device();
  bool fellBack = false;
  // Only the windowed scale passes fellBack, so fullscreen never writes the note.
  const double scale =
      full ? ScaleOf(st.fullscreenScale, design, room) : ScaleOf(st.scale, design, room, &fellBack);
  if (fellBack) {
    // Once for each choice and screen, not at every key or new size.
    const std::string note = "Escala " + IntText(st.scale.whole) + " n\xE3o cabe na tela (" +
                             IntText(room.width()) + " x " + IntText(room.height()) +
                             "); usada a escala auto";
    // With scale 4 on 1920 x 1080, two calls in a row give the same text, and only the first
    // reaches the debug log.
    if (note != g.shell.scaleNote) {
      g.shell.scaleNote = note;
      g.DebugLog(note);
    }
  }
  g.view()->ShowScaled(scale, full);
}

namespace {

// Keeps a choice for the next start. A game that was given no program
// folder (tests) has nowhere to keep it.
void KeepChoice(Game& g, const std::string& key, const std::string& value) {
  if (g.shell.settingsFiles.player.empty()) return;
  SavePlayerChoice(g.shell.settingsFiles, key, value);
}

void ChooseScale(Game& g, const ScaleChoice& choice) {
  g.shell.settings.scale = choice;
  ShowWindowAsChosen(g);
  KeepChoice(g, "scale", ScaleChoiceText(choice));
}

// The next whole scale of the window (not of fullscreen, whose scale is the
// largest that fits) up or down; nothing when none fits.
void StepScale(Game& g, int direction) {
  const QSize design = DesignSize(g);
  const QSize room = g.view()->Room(false).Device();
  // The step starts from the scale actually shown, not the stored choice: auto giving 2 for a 900
  // x 420 design on 1920 x 1080 makes Ctrl+- choose 1.
  const double now = ScaleOf(g.shell.settings.scale, design, room);
  const int next = NextWholeScale(now, direction, design, room);
  // A result of 0 or less leaves both the setting and the player's file unchanged.
  if (next > 0) ChooseScale(g, {ScaleChoice::Whole, next});
}

void ScaleUp(Game& g) { StepScale(g, 1); }
void ScaleDown(Game& g) { StepScale(g, -1); }
void ScaleAuto(Game& g) { ChooseScale(g, {}); }

void ToggleFullscreen(Game& g) {
  bool& full = g.shell.settings.fullscreen;
  // The flag flips before the window is redrawn, so the view measures the new mode's room; the
  // windowed scale choice is untouched and comes back on leaving fullscreen.
  full = !full;
  ShowWindowAsChosen(g);
  KeepChoice(g, "fullscreen", full ? "on" : "off");
}

void Screenshot(Game& g) { SaveScreenshot(g); }

const ProgramKey kWindowKeys[] = {
    {"Ctrl+=", ScaleUp},   {"Ctrl++", ScaleUp},       {"Ctrl+-", ScaleDown},
    {"Ctrl+0", ScaleAuto}, {"F11", ToggleFullscreen}, {"Alt+Enter", ToggleFullscreen},
    {"F12", Screenshot},
};

}  // namespace

void RegisterWindowKeys(ProgramKeys& keys) { keys.Register(kWindowKeys); }

std::string ScreenshotFolder() {
  std::string pictures;
  if (const char* env = std::getenv("XDG_PICTURES_DIR"); env && *env) {
    pictures = env;
  } else {
    pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation).toStdString();
    if (pictures.empty()) pictures = QDir::homePath().toStdString() + "/Pictures";
  }
  // Both branches leave the path non-empty, so back() has a character to read.
  if (pictures.back() != '/') pictures += '/';
  return pictures + "kelvoria/";
}

std::string ScreenshotStem(const QDateTime& localTime) {
  return "kelvoria-" + localTime.toString("yyyyMMdd-HHmmss").toStdString();
}

std::string PngBytes(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  // The image is encoded into memory first, so a failed encoding stops before any file is written.
  if (!image.save(&buffer, "PNG"))
    throw EngineError(
        "A imagem da tela n\xE3o p\xF4"
        "de ser codificada");
  return bytes.toStdString();
}

std::string SaveScreenshot(Game& g) {
  const QImage shot = g.view()->Screenshot();
  // Without a window nothing is created, not even the folder.
  if (shot.isNull()) return {};
  const std::string folder = ScreenshotFolder();
  if (!QDir().mkpath(QString::fromStdString(folder)))
    throw EngineError("N\xE3o foi poss\xEDvel criar a pasta \"" + Utf8ToCp1252(folder) + "\"");
  const std::string path =
      SaveNew(folder, ScreenshotStem(QDateTime::currentDateTime()), ".png", PngBytes(shot));
  g.DebugLog("Tela gravada em " + Utf8ToCp1252(path));
  return path;
}

}  // namespace kv
