// The frame around the game: settings, the design pictures, dragging the
// window, the exit button and the opening screen's links. Model side only;
// the window (screens/widgets, shell/) calls these from its events.
#include <fstream>

#include "engine/strings.h"
#include "screens/hotspots.h"
#include "screens/pictures.h"
#include "world/game.h"
#include "world/gamesession.h"

namespace kv {

Settings ReadSettings(const std::string& path) {
  Settings st;
  std::ifstream in(path, std::ios::binary);
  if (!in) return st;
  struct { const char* key; std::string Settings::*field; } keys[] = {
      {"server", &Settings::serverAddress},  {"updater_token", &Settings::updaterToken},
      {"home_page", &Settings::homePage},    {"products_page", &Settings::productsPage},
      {"engine_page", &Settings::enginePage}, {"game_page", &Settings::gamePage},
      {"home_text", &Settings::homeText},    {"pix_key", &Settings::payKey},
      {"pix_picture", &Settings::payPicture}};
  std::string line;
  while (std::getline(in, line)) {
    line = Trim(line);
    if (line.empty() || line[0] == '#') continue;
    size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    const std::string key = Trim(line.substr(0, eq));
    const std::string value = Utf8ToCp1252(Trim(line.substr(eq + 1)));
    for (auto& k : keys)
      if (key == k.key && !value.empty()) st.*k.field = value;
  }
  return st;
}

void LoadDesignPictures(Game& g) {
  Display& d = g.d;
  const Settings& st = g.shell.settings;
  struct { Control& c; std::string file; } pictures[] = {
      {d.Imp, "painel.png"},       {d.TelAber, "abertura.jpg"}, {d.Image1, "logo.png"},
      {d.Image2, "selo.gif"},      {d.Image3, "outros.png"},    {d.Image4, "motor.png"},
      {d.Image5, "jogo.png"},      {d.Image6, "pix-ajuda.png"}, {d.Image7, st.payPicture},
      {d.Image9, "pix-fim.jpg"}};
  for (auto& p : pictures) {
    // A missing or damaged design picture leaves its control empty (the
    // loader logs a missing file); the game goes on.
    try {
      LoadPicture(g, p.file, p.c);
    } catch (const std::exception&) {
    }
  }
  d.Label1.text = st.homeText;
  d.Label5.text = st.payKey;
}

int PanelHotspotAt(const Game& g, int x, int y) {
  // The same hit test as the pointer shape, so a drag never starts on a
  // pixel that shows a hotspot's pointer.
  return HotspotAt(g, HotSurface::Imp, x, y);
}

void WindowMousePress(Game& g, bool onImp, int x, int y) {
  g.shell.dragX = x;
  g.shell.dragY = y;
  g.shell.dragging = true;
  if (onImp) g.Act([&g, x, y] { MousePress(g, HotSurface::Imp, x, y); });
}

void WindowMouseMove(Game& g, bool onImp, int x, int y) {
  if (onImp) g.Act([&g, x, y] { MouseMove(g, HotSurface::Imp, x, y); });
  if (!g.shell.dragging || (onImp && PanelHotspotAt(g, x, y) >= 0)) return;
  // The control moves with the window, so the pointer comes back to the
  // press point: the offset is the whole step of the drag.
  const int dx = x - g.shell.dragX, dy = y - g.shell.dragY;
  if (dx == 0 && dy == 0) return;
  g.d.windowLeft += dx;
  g.d.windowTop += dy;
  g.view()->MoveWindow();
}

void WindowMouseRelease(Game& g, bool onImp, int x, int y) {
  g.shell.dragging = false;
  if (onImp) g.Act([&g, x, y] { MouseRelease(g, HotSurface::Imp, x, y); });
}

namespace {
// The button's pictures and sounds are decoration: a missing or damaged one
// must never keep the player from leaving.
void ShowExitPicture(Game& g, const std::string& prefix, const std::string& sound) {
  try {
    LoadPicture(g, prefix + g.shell.exitPicture, g.d.btFim);
  } catch (const std::exception&) {
  }
  try {
    g.PlaySoundFile(sound);
  } catch (const std::exception&) {
  }
  g.DeliverPendingEvents();
}
}  // namespace

void ExitButtonPress(Game& g) { ShowExitPicture(g, "D-", "clk0a.wav"); }

void ExitButtonRelease(Game& g) {
  ShowExitPicture(g, "U-", "clk0b.wav");
  g.view()->Pause(200);
  g.view()->Quit();
}

void OpeningLinkClick(Game& g, const std::string& control) {
  const Settings& st = g.shell.settings;
  const std::string* address = nullptr;
  if (control == "Image1") address = &st.homePage;
  else if (control == "Image3") address = &st.productsPage;
  else if (control == "Image4") address = &st.enginePage;
  else if (control == "Image5") address = &st.gamePage;
  if (address && !address->empty()) g.view()->OpenDocument(*address, "");
}

}  // namespace kv
