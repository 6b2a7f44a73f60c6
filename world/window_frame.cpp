// The frame around the game: the window's shape, the design pictures,
// dragging the window, the exit button and the opening screen's links. Model
// side only; the window (shell/) calls these from its events.
#include "world/window_frame.h"
#include "engine/strings.h"
#include "screens/shape.h"
#include "world/game.h"
#include "world/pictures.h"
#include "world/pointer.h"
#include "world/sound.h"
#include "world/web_address.h"

namespace kv {

void LoadDesignPictures(Game& g) {
  Display& d = g.d;
  const Settings& st = g.shell.settings;
  struct {
    Control& c;
    std::string file;
  } pictures[] = {{d.Imp, "painel.png"},    {d.TelAber, "abertura.jpg"}, {d.Image1, "logo.png"},
                  {d.Image2, "selo.gif"},   {d.Image3, "outros.png"},    {d.Image4, "motor.png"},
                  {d.Image5, "jogo.png"},   {d.Image6, "pix-ajuda.png"}, {d.Image7, st.payPicture},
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
  return HotspotAt(g, Surface::Pan, x, y);
}

void WindowMousePress(Game& g, bool onImp, int x, int y) {
  g.shell.dragX = x;
  g.shell.dragY = y;
  g.shell.dragging = true;
  if (onImp) g.Act([&g, x, y] { MousePress(g, Surface::Pan, x, y); });
}

void WindowMouseMove(Game& g, bool onImp, int x, int y) {
  if (onImp) g.Act([&g, x, y] { MouseMove(g, Surface::Pan, x, y); });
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
  if (onImp) g.Act([&g, x, y] { MouseRelease(g, Surface::Pan, x, y); });
}

namespace {
// The button's pictures and sounds are decoration: a missing or damaged one
// must never keep the player from leaving.
void ShowExitPicture(Game& g, const std::string& prefix, void (*click)(Game&)) {
  try {
    LoadPicture(g, prefix + g.shell.exitPicture, g.d.btFim);
  } catch (const std::exception&) {
  }
  try {
    click(g);
  } catch (const std::exception&) {
  }
  g.DeliverPendingEvents();
}
}  // namespace

void ExitButtonPress(Game& g) { ShowExitPicture(g, "D-", ButtonPressClick); }

void ExitButtonRelease(Game& g) {
  ShowExitPicture(g, "U-", ButtonReleaseClick);
  g.view()->Pause(200);
  g.view()->Quit();
}

void OpeningLinkClick(Game& g, const std::string& control) {
  const Settings& st = g.shell.settings;
  const std::string* address = nullptr;
  if (control == "Image1")
    address = &st.homePage;
  else if (control == "Image3")
    address = &st.productsPage;
  else if (control == "Image4")
    address = &st.enginePage;
  else if (control == "Image5")
    address = &st.gamePage;
  if (address && !address->empty()) OpenWebAddress(g, *address);
}

void ShapeWindow(Game& g) {
  Display& d = g.d;
  const int w = d.Imp.width, h = d.Imp.height;
  // Imp shows its picture stretched to the control, so the outline follows
  // the picture at that size; nearest-pixel scaling keeps magenta exact.
  QImage picture = d.Imp.pic.image;
  if (!picture.isNull() && (picture.width() != w || picture.height() != h))
    picture = picture.scaled(w, h, Qt::IgnoreAspectRatio, Qt::FastTransformation);
  d.Abok0.height = h;
  d.Abok0.width = w;
  d.windowRegion = RegionFromPicture(picture, w, h);
  d.windowShaped = true;
  g.view()->ApplyWindowShape();
}

}  // namespace kv
