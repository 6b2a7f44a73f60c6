// Loading pictures into controls and buffers, drawing them onto surfaces,
// and the overlay.
#include "screens/pictures.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>

#include "engine/linefile.h"
#include "world/game.h"
#include "world/text.h"

namespace kv {

namespace {

// The file name without any folder in front of it. The kind of a picture is
// read from here only, so a game folder whose path happens to hold ".png"
// does not make every picture a PNG.
std::string FileNamePart(const std::string& name) {
  size_t slash = name.find_last_of("/\\");
  return slash == std::string::npos ? name : name.substr(slash + 1);
}

// JPEG, BMP and GIF (its first image) through the toolkit. A file that
// cannot be decoded leaves the picture as it was. Pictures with alpha are
// laid over white, as PNG pictures are.
void ReadWithToolkit(const std::string& path, const char* format, Canvas& pic) {
  // The bytes are read here, by the same path every other game file is
  // opened with, so a name with accents finds the same file.
  std::string bytes;
  if (!ReadBytes(path, bytes)) return;
  QByteArray data = QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
  QBuffer buffer(&data);
  QImageReader reader(&buffer, format);
  reader.setAutoDetectImageFormat(false);
  QImage image = reader.read();
  if (image.isNull()) return;
  if (image.hasAlphaChannel()) {
    QImage flat(image.size(), QImage::Format_RGB32);
    flat.fill(kWhite);
    QPainter p(&flat);
    p.drawImage(0, 0, image);
    p.end();
    pic.image = std::move(flat);
  } else {
    pic.image = image.convertToFormat(QImage::Format_RGB32);
  }
}

}  // namespace

void LoadPicture(Game& g, const std::string& name, Control& target) {
  Display& d = g.d;
  const std::string path = g.s.GamePath(name);
  if (!FileExists(path)) g.DebugLog("N\xE3o encontrei arquivo: " + name);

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
    const std::string file = FileNamePart(name);
    if (Contains(file, ".png")) {
      Canvas bitmap;
      ReadPng(path, bitmap);
      pic->image = bitmap.image;
    }
    if (Contains(file, ".jpg")) ReadWithToolkit(path, "jpeg", *pic);
    if (Contains(file, ".bmp")) ReadWithToolkit(path, "bmp", *pic);
    if (Contains(file, ".gif")) ReadWithToolkit(path, "gif", *pic);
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

void DrawPicture(Game& g, const std::string& name, int x, int y, int w, int h, Control& surface) {
  Display& d = g.d;
  LoadPicture(g, name, d.BufShp);
  const Canvas& shp = d.BufShp.pic;
  if (w == 0) w = shp.Width();
  if (h == 0) h = shp.Height();

  if (&surface == &d.TelMod3) {
    if (d.TelMod3.height < y + h) {
      // The canvas grows; the new rows show the canvas's fill colour.
      const int oldHeight = d.TelMod3.pic.Height();
      d.TelMod3.height = y + h + 10;
      d.TelMod3.pic.SetSize(d.TelMod3.pic.Width(), y + h + 10);
      if (d.TelMod3.pic.Height() > oldHeight)
        d.TelMod3.pic.FillRect(QRect(0, oldHeight, d.TelMod3.pic.Width(), d.TelMod3.pic.Height() - oldHeight));
    }
    g.s.text.y += shp.Height();
  }

  Canvas* onto = &surface.pic;
  if (&surface == &d.Tela && g.s.mode == "1") onto = &d.BufTela;
  if (&surface == &d.TelCmd) onto = &d.BufFunc;
  onto->StretchDraw(QRect(x, y, w, h), shp);
}

void DrawOverlay(Game& g) {
  if (!g.hudOn) return;
  Canvas& hud = g.d.Hud.pic;
  hud.transparentColour = kMagenta;
  hud.transparent = true;
  g.d.BufTela.Draw(g.hudX, g.hudY, hud);
}

namespace {

bool NamesPicture(const std::string& arg) {
  return Contains(arg, ".gif") || Contains(arg, ".png") || Contains(arg, ".jpg") ||
         Contains(arg, ".bmp");
}

// "display=": a picture onto a surface, or a line of the web page.
void DisplayPicture(Call& c) {
  if (!NamesPicture(c.A(1))) return DisplayText(c);
  Game& g = G(c);
  const std::string& name = c.A(1);
  const std::string& surface = c.A(2);
  int x = c.IntOr(3, 0), y = c.IntOr(4, 0);
  if (!FileExists(g.s.GamePath(name))) return;
  if (surface != "tel" && surface != "fnc" && surface != "pan") return;

  if (g.s.mode == "2" && surface == "tel") {
    LoadPicture(g, name, g.d.BufShp);
    const Canvas& shp = g.d.BufShp.pic;
    std::string line = "<img src=" + g.s.gameFolderUrl + name + " width=" +
                       (c.Empty(5) ? IntText(shp.Width()) : c.A(5)) + " height=" +
                       (c.Empty(6) ? IntText(shp.Height()) : c.A(6)) + " border=0 ";
    const std::string& align = c.A(7);
    if (align == "left" || align == "right") line += "align=" + align;
    else if (align == "center") line = "<div align=center>" + line + "></div";
    g.s.webTxt.push_back(line + ">");
    return;
  }

  int w = c.IntOr(5, 0), h = c.IntOr(6, 0);
  if (surface == "tel") {
    if (g.s.mode == "1") {
      DrawPicture(g, name, x, y, w, h, g.d.Tela);
    } else if (g.s.mode == "3") {
      DrawPicture(g, name, x + g.s.text.x, y + g.s.text.y, w, h, g.d.TelMod3);
    }
  } else if (surface == "fnc") {
    DrawPicture(g, name, x, y, w, h, g.d.TelCmd);
  } else {
    DrawPicture(g, name, x, y, w, h, g.d.Imp);
  }
}

// "hud=": the overlay picture over the picture screen.
void Hud(Call& c) {
  Game& g = G(c);
  const std::string& a = c.A(1);
  if (a.empty()) return;
  if (a == "off") {
    g.hudOn = false;
    return;
  }
  if (g.s.mode != "1") return;
  if (a == "on") {
    g.d.Hud.pic.transparentColour = kMagenta;
    g.hudOn = true;
    DrawOverlay(g);
  } else if (Contains(a, ".bmp")) {
    LoadPicture(g, a, g.d.Hud);
  } else {
    g.hudX = c.IntOr(1, 0);
    g.hudY = c.IntOr(2, 0);
  }
}

// "telpos=": a picture for the whole screen and the script a click on it runs.
void TelPos(Call& c) {
  Game& g = G(c);
  const std::string script = g.ResolveScriptAlias(c.A(2));
  g.s.clickAnywhereScript = script;
  const std::string& mode = g.s.mode;
  if (mode == "1") {
    LoadPicture(g, c.A(1), g.d.Tela);
    g.d.Tela.cursor = script.empty() ? 0 : 1;  // the drag pointer invites the click
  } else if (mode == "2") {
    std::string img = "<img src=" + g.s.gameFolderUrl + c.A(1) + " width=" +
                      g.s.Def(def::ScreenWidth) + "px border=0>";
    g.s.webTxt.push_back(script.empty() ? img : "<a href=Scp=" + script + ">" + img + "</a>");
  } else if (mode == "3") {
    LoadPicture(g, c.A(1), g.d.TelMod3);
  }
}

void ClearDir(Call& c) {
  for (std::string& e : c.s.exits) e.clear();
}

}  // namespace

const Command kPictureCommands[] = {
    {"display=", DisplayPicture}, {"display", DisplayPicture}, {"hud=", Hud},
    {"masktel=", Hud},            {"telpos=", TelPos},         {"cleardir", ClearDir},
    {"cinza=", GreyCommand},
};

void RegisterPictureCommands(Dispatch& d) { d.Register(kPictureCommands); }

}  // namespace kv
