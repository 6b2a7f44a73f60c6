// Loading pictures into controls and buffers, drawing them onto surfaces,
// the overlay, and the grey and tint effect on a surface.
#include "world/pictures.h"

#include "engine/linefile.h"
#include "screens/grey.h"
#include "screens/limits.h"
#include "screens/png.h"
#include "world/game.h"

namespace kv {

namespace {

// The file name without any folder in front of it. The kind of a picture is
// read from here only, so a game folder whose path happens to hold ".png"
// does not make every picture a PNG.
std::string FileNamePart(const std::string& name) {
  size_t slash = name.find_last_of("/\\");
  return slash == std::string::npos ? name : name.substr(slash + 1);
}

}  // namespace

void LoadPicture(Game& g, const std::string& name, Control& target, const FileStamp* taken) {
  Display& d = g.d;
  const std::string path = g.GameFile(name);
  // One look at the file: whether it is there, and whether the picture kept
  // of it is still what it holds.
  FileStamp stamp;
  if (taken) stamp = *taken;
  const bool exists = taken || StampOf(path, stamp);
  if (!exists) g.DebugLog("N\xE3o encontrei arquivo: " + name);

  Canvas* buffer = nullptr;  // BufTela or BufFunc, for the picture screen and panel
  if (name.empty()) {
    target.pic.Clear();
  } else {
    Canvas* pic = &target.pic;
    if (&target == &d.Tela) buffer = &d.BufTela;
    if (&target == &d.TelCmd) buffer = &d.BufFunc;
    if (buffer) pic = &d.BufShp.pic;

    // Each test on its own, in this order; a name holding two of the
    // texts is loaded twice and the later load wins.
    // Decoded pictures are kept: a file is decoded again only when it
    // changed. A JPEG, BMP or GIF that cannot be decoded leaves the picture
    // as it was.
    const std::string file = FileNamePart(name);
    if (Contains(file, ".png")) {
      // A refused name cannot be opened, as a missing file cannot.
      if (path.empty()) FailPngOpen(g.s.GamePath(name));
      pic->image = g.pictures.Decoded(path, PictureKind::Png, exists ? &stamp : nullptr);
    }
    const std::pair<const char*, PictureKind> toolkit[] = {
        {".jpg", PictureKind::Jpeg}, {".bmp", PictureKind::Bmp}, {".gif", PictureKind::Gif}};
    for (const auto& [ext, kind] : toolkit) {
      if (!Contains(file, ext)) continue;
      QImage image = g.pictures.Decoded(path, kind, exists ? &stamp : nullptr);
      if (!image.isNull()) pic->image = std::move(image);
    }
    if (!buffer && target.autoSize && !pic->Empty()) {
      target.width = pic->Width();
      target.height = pic->Height();
    }
  }

  g.DeliverPendingEvents();

  Canvas& shp = d.BufShp.pic;
  shp.MakeOpaqueFormat();
  shp.transparentColour = kMagenta;
  shp.transparent = true;
  if (buffer) buffer->Draw(0, 0, shp);
}

void DrawPicture(Game& g, const std::string& name, int x, int y, int w, int h, Control& frame,
                 Canvas& into, const FileStamp* taken) {
  Display& d = g.d;
  x = ClampCoordinate(x);
  y = ClampCoordinate(y);
  w = ClampCoordinate(w);
  h = ClampCoordinate(h);
  LoadPicture(g, name, d.BufShp, taken);
  const Canvas& shp = d.BufShp.pic;
  if (w == 0) w = shp.Width();
  if (h == 0) h = shp.Height();

  if (&frame == &d.TelMod3) {
    if (d.TelMod3.height < y + h) {
      // The canvas grows; the new rows show the canvas's fill colour. A
      // height beyond any surface is refused before anything changes.
      Canvas& pic = d.TelMod3.pic;
      const int oldHeight = pic.Height();
      CheckSurfaceSize(pic.Width(), y + h + 10);
      d.TelMod3.height = y + h + 10;
      pic.SetSize(pic.Width(), y + h + 10);
      if (pic.Height() > oldHeight)
        pic.FillRect(QRect(0, oldHeight, pic.Width(), pic.Height() - oldHeight));
    }
    g.s.text.y = ClampCoordinate(static_cast<long long>(g.s.text.y) + shp.Height());
  }

  into.StretchDraw(QRect(x, y, w, h), shp);
}

void DrawOverlay(Game& g) {
  if (!g.hudOn) return;
  Canvas& hud = g.d.Hud.pic;
  hud.transparentColour = kMagenta;
  hud.transparent = true;
  g.d.BufTela.Draw(g.hudX, g.hudY, hud);
}

void GreyEffect(int colour, int x, int y, int w, int h, int level, const Control& frame,
                Canvas& canvas) {
  x = ClampCoordinate(x);
  y = ClampCoordinate(y);
  w = ClampCoordinate(w == 0 ? frame.width : w);
  h = ClampCoordinate(h == 0 ? frame.height : h);
  if (colour < 0 || canvas.Empty()) return;
  canvas.MakeOpaqueFormat();
  // Working in place on the part of the rectangle inside the picture gives
  // what copying it out and back would: the rest is lost either way.
  if (colour == 0)
    GreyPixels(canvas.image, QRect(x, y, w, h), level);
  else
    TintPixels(canvas.image, QRect(x, y, w, h), colour, level);
}

}  // namespace kv
