// The rain: "chuva=" sets the drops, the mask, the step and the interval and
// starts or stops the frames; each frame is composed in one pass over the
// rows of work pictures made when the rain starts.
#include "world/rain.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>
#include <algorithm>
#include <utility>

#include "engine/errors.h"
#include "engine/linefile.h"
#include "engine/strings.h"
#include "screens/rain_rows.h"
#include "screens/script_coords.h"
#include "world/game.h"

namespace kv {

namespace {

// A Windows bitmap of the game folder as 24-bit pixels; fails when the file
// cannot be read as one.
QImage ReadBitmap(Game& g, const std::string& name) {
  const std::string path = g.GameFile(name);
  std::string bytes;
  if (!ReadBytes(path, bytes)) FailOpen(path);
  QByteArray data = QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
  QBuffer buffer(&data);
  QImageReader reader(&buffer, "bmp");
  reader.setAutoDetectImageFormat(false);
  const QImage image = reader.read();
  if (image.isNull())
    throw EngineError("O arquivo \"" + name + "\" n\xE3o \xE9 uma imagem .bmp v\xE1lida");
  return image.convertToFormat(QImage::Format_RGB32);
}

// `into` becomes a new w by h picture, white, with `from` over it at 0, 0.
void MakeCopy(Canvas& into, const QImage& from, int w, int h) {
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(kWhite);
  if (!from.isNull() && w > 0 && h > 0) {
    QPainter p(&image);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(0, 0, from);
  }
  into.image = std::move(image);
  into.transparent = false;
}

// The scene the drops fall into (Msk2, 32 bits with alpha): the background
// with the mask over it, whose pixels are transparent where the rain shows
// (everywhere without a mask; where the masked picture is magenta with one)
// and keep the background's colour there.
void MakeScene(Canvas& scene, const QImage& background, bool masked) {
  QImage open = scene.image.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < open.height(); ++y) {
    QRgb* row = reinterpret_cast<QRgb*>(open.scanLine(y));
    const QRgb* back = reinterpret_cast<const QRgb*>(background.constScanLine(y));
    for (int x = 0; x < open.width(); ++x) {
      if (!masked || (row[x] | 0xFF000000u) == kMagenta)
        row[x] = back[x] & 0x00FFFFFFu;
      else
        row[x] |= 0xFF000000u;
    }
  }
  scene.image = std::move(open);
}

void StopTimer(Game& g) {
  RainState& r = g.rain;
  if (r.timer) g.timers()->Stop(r.timer);
  r.timer = 0;
}

// (Re)starts the frames at the present interval. A zero or negative
// interval gives no frames: a timer without one would spin.
void StartTimer(Game& g) {
  StopTimer(g);
  RainState& r = g.rain;
  if (RainFalling(g)) r.timer = g.timers()->Start(r.interval, [&g] { RainFrame(g); });
}

// "chuva=on": the background is the picture screen's buffer as it is now;
// the masked background and the drops are read once, here, so that a frame
// only composes what it finds.
void StartRain(Game& g) {
  Display& d = g.d;
  RainState& r = g.rain;
  StopTimer(g);
  r.on = false;
  // Only what Tela's picture holds can be seen: the frame is no larger.
  const int w = std::max(0, std::min(d.Tela.width, d.Tela.pic.Width()));
  const int h = std::max(0, std::min(d.Tela.height, d.Tela.pic.Height()));
  d.BkTel.width = w;
  d.BkTel.height = h;
  MakeCopy(d.BkTel.pic, d.BufTela.image, w, h);
  MakeCopy(d.BfDst, QImage(), w, h);
  MakeCopy(d.Msk2, d.BkTel.pic.image, w, h);
  if (!r.mask.empty()) {
    // White in the mask shows the background; its other colours, magenta
    // included, stand over it.
    d.Msk1.image = ReadBitmap(g, r.mask);
    d.Msk1.transparentColour = kWhite;
    d.Msk1.transparent = true;
    d.Msk2.Draw(0, 0, d.Msk1);
  }
  MakeScene(d.Msk2, d.BkTel.pic.image, !r.mask.empty());
  d.Msk1.image = ReadBitmap(g, r.layer);
  d.Msk1.transparentColour = kMagenta;
  d.Msk1.transparent = true;
  r.width = w;
  r.height = h;
  // Drops fall within the part of the frame the layer covers, and come
  // back at its top; the rest of the frame has none.
  r.dropsWidth = std::min(d.Msk1.Width(), w);
  r.dropsHeight = std::min(d.Msk1.Height(), h);
  r.fallen = 0;
  r.on = true;
  StartTimer(g);
}

bool Holds(const QImage& image, int w, int h, QImage::Format format = QImage::Format_RGB32) {
  return image.format() == format && image.width() >= w && image.height() >= h;
}

// "chuva=" argument 1, argument 2, in picture-screen mode only. The tests on
// argument 1 are made one after the other.
void Chuva(Call& c) {
  Game& g = G(c);
  if (g.s.mode != ScreenMode::Picture) return;
  RainState& r = g.rain;
  const std::string& what = c.A(1);
  if (Contains(what, ".bmp")) r.layer = what;
  if (what == "mask") {
    if (c.Empty(2) || c.A(2) == "off")
      r.mask.clear();
    else if (Contains(c.A(2), ".bmp"))
      r.mask = c.A(2);
  }
  if (what == "time") {
    r.interval = c.IntOr(2, 40);
    if (r.on) StartTimer(g);  // at once, also while it rains
  }
  if (what == "wgotas") r.step = c.IntOr(2, 20);
  if (what == "off") StopRain(g);
  if (what == "on" && !r.layer.empty()) StartRain(g);
}

const Command kRainCommands[] = {
    {"chuva=", Chuva,
     Forms{{Arg::BmpPicture("drops")},
           {Arg::Keyword("what", "mask"), Arg::BmpPicture("mask").Optional().Also("off")},
           {Arg::Keyword("what", "time"), Arg::Number("milliseconds").Or("40")},
           {Arg::Keyword("what", "wgotas"), Arg::Number("pixels").Or("20")},
           {Arg::Keyword("what", "on|off")}},
     "Rain over the picture screen (mode 1): the .bmp picture of the drops, a mask, the frame "
     "interval (time), the fall per frame (wgotas), on and off."},
};

}  // namespace

bool RainFalling(const Game& g) { return g.rain.on && g.rain.interval > 0; }

void StopRain(Game& g) {
  StopTimer(g);
  g.rain.on = false;
  g.rain.mask.clear();
}

void RainFrame(Game& g) {
  Display& d = g.d;
  RainState& r = g.rain;
  const int w = r.width, h = r.height;
  if (!r.on || w == 0 || h == 0) return;
  Canvas& frame = d.BfDst;
  const QImage& scene = d.Msk2.image;
  const QImage& drops = d.Msk1.image;
  // Freed at exit or replaced since the start: nothing to compose.
  if (!Holds(frame.image, w, h) || !Holds(scene, w, h, QImage::Format_ARGB32) ||
      !Holds(drops, r.dropsWidth, r.dropsHeight))
    return;

  // The background, the drops over it and the mask over them, in one pass:
  // the scene made at the start holds the background and the mask. The
  // drops are not moved in their picture: each frame reads them from the
  // row they have fallen to, which shows what scrolling them down with
  // wrap-around would, without copying them twice a frame.
  uchar* out = frame.image.bits();
  const qsizetype outLine = frame.image.bytesPerLine();
  int dropRow = r.dropsHeight > 0 ? (r.dropsHeight - r.fallen) % r.dropsHeight : 0;
  for (int y = 0; y < h; ++y) {
    const QRgb* dropLine = nullptr;
    if (y < r.dropsHeight) {
      dropLine = reinterpret_cast<const QRgb*>(drops.constScanLine(dropRow));
      if (++dropRow == r.dropsHeight) dropRow = 0;
    }
    ComposeRainRow(reinterpret_cast<QRgb*>(out + y * outLine),
                   reinterpret_cast<const QRgb*>(scene.constScanLine(y)), dropLine, r.dropsWidth,
                   w);
  }

  if (g.hudOn && !d.Hud.pic.Empty()) {
    Canvas& hud = d.Hud.pic;
    hud.MakeOpaqueFormat();  // once; then every frame draws it as it is
    hud.transparentColour = kMagenta;
    hud.transparent = true;
    frame.Draw(ScriptCoord(g.hudX), ScriptCoord(g.hudY), hud);
  }

  // Tela shows the frame. Of the same size, the two pictures change places:
  // the next frame is composed into the one Tela showed before.
  Canvas& tela = d.Tela.pic;
  if (tela.image.size() == frame.image.size() && tela.image.format() == QImage::Format_RGB32)
    std::swap(tela.image, frame.image);
  else
    tela.Draw(0, 0, frame);

  if (r.dropsHeight > 0) {
    const long long fallen = (static_cast<long long>(r.fallen) + r.step) % r.dropsHeight;
    r.fallen = static_cast<int>(fallen < 0 ? fallen + r.dropsHeight : fallen);
  }
  g.view()->Sync();
}

void RegisterRainCommands(Dispatch& d) { d.Register(kRainCommands); }

}  // namespace kv
