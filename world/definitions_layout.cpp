#include "world/definitions_layout.h"

#include "engine/errors.h"
#include "screens/colours.h"
#include "screens/limits.h"
#include "world/game.h"

namespace kv {

const std::string& DefsReader::Text(int n) const { return s.Def(n); }
bool DefsReader::On(int n) const { return s.DefOn(n); }

int DefsReader::Num(int n) const {
  // Every number of the layout is a coordinate, a size or a font size.
  if (file.empty()) return ClampCoordinate(s.DefInt(n));
  int v = 0;
  if (!TryParseInt(Text(n), v))
    throw EngineError("Linha " + IntText(n) + " de \"" + file + "\": '" + Text(n) +
                      "' n\xE3o \xE9 um n\xFAmero inteiro v\xE1lido");
  return ClampCoordinate(v);
}

QRgb DefsReader::Colour(int n) const { return ColourFromText(Text(n)); }

void FillCanvas(Canvas& c, int w, int h, QRgb background, const FontSpec& font) {
  c.SetSize(w, h);  // refuses a size beyond any surface
  c.MakeOpaqueFormat();
  c.brush = background;
  c.clearBrush = false;
  c.font = font;
  c.pen = font.colour;
  c.FillAll();
}

namespace {

QRgb Background(const Game& g) { return ColourFromText(g.s.text.background); }
QRgb TextColour(const Game& g) { return ColourFromText(g.s.text.textColour); }

// The script-text font of the text settings, plain, in the text colour.
FontSpec MessageFont(const Game& g) {
  return FontSpec{g.s.text.fontName, g.s.text.fontSize, TextColour(g), false, false, false};
}

// The styles of the text settings that are on are added to a font; the ones
// that are off leave it as it was.
void AddTextStyles(const Game& g, FontSpec& f) {
  if (g.s.text.bold) f.bold = true;
  if (g.s.text.italic) f.italic = true;
  if (g.s.text.underline) f.underline = true;
}

}  // namespace

void LayFullTextPage(Game& g, const DefsReader& r, LayoutFor when) {
  Display& d = g.d;
  if (when == LayoutFor::Run) {
    // The load sized the screen area from the same lines before.
    d.Abok1.width = r.Num(def::ScreenWidth);
    d.Abok1.height = r.Num(def::ScreenHeight);
    d.MsgMd0.text.clear();
  }
  d.MsgMd0.width = d.Abok1.width - 10;
  d.MsgMd0.height = d.Abok1.height - 10;
  d.MsgMd0.colour = Background(g);
  d.MsgMd0.font.name = r.Text(def::PageFontName);
  d.MsgMd0.font.size = r.Num(def::PageFontSize);
  d.MsgMd0.font.colour = r.Colour(def::PageColour);
  ApplyStyleLetters(d.MsgMd0.font, r.Text(def::PageStyle));
}

void LayMessageBox(Game& g, const DefsReader& r, LayoutFor when) {
  Display& d = g.d;
  const bool run = when == LayoutFor::Run;
  if (run) d.Msg.text.clear();
  d.Msg.left = r.Num(def::MsgLeft);
  d.Msg.top = r.Num(def::MsgTop);
  if (run) {
    d.Abok1.width = d.Tela.width;
    // Taken with the message box height it has before it is set below.
    d.Abok1.height = d.Msg.top + d.Msg.height + 5;
  }
  d.Msg.width = r.Num(def::MsgWidth);
  d.Msg.height = r.Num(def::MsgHeight);
  d.Msg.colour = Background(g);
  if (run) {
    // Name, size and colour of the text settings; their styles, which the
    // run has just switched off, are added to what the box had.
    d.Msg.font.name = g.s.text.fontName;
    d.Msg.font.size = g.s.text.fontSize;
    d.Msg.font.colour = TextColour(g);
    d.Msg.visible = r.On(def::MsgShown);
    AddTextStyles(g, d.Msg.font);
  } else {
    // The load gives the message font its style letters.
    d.Msg.font = MessageFont(g);
    ApplyStyleLetters(d.Msg.font, r.Text(def::TextStyle));
    d.Msg.visible = r.On(def::MsgShown);
  }
}

void LayPictureScreen(Game& g, const DefsReader& r, LayoutFor when) {
  Display& d = g.d;
  if (when == LayoutFor::GameLoad) {
    // The load sizes the screen and its buffer and paints them; a run only
    // gives them the message box's font again.
    d.PanTel.width = r.Num(def::TelaWidth);
    d.PanTel.height = r.Num(def::TelaHeight);
    d.PanTel.colour = Background(g);
    d.Tela.width = d.PanTel.width;
    d.Tela.height = d.PanTel.height;
    FontSpec styled = MessageFont(g);
    ApplyStyleLetters(styled, r.Text(def::TextStyle));
    FillCanvas(d.Tela.pic, d.Tela.width, d.Tela.height, Background(g), MessageFont(g));
    FillCanvas(d.BufTela, d.Tela.width, d.Tela.height, Background(g), styled);
    return;
  }
  d.Tela.pic.brush = Background(g);
  d.Tela.cursor = 0;
  d.Tela.pic.font = d.Msg.font;
  d.BufTela.brush = Background(g);
  d.BufTela.font = d.Msg.font;
}

void LayCommandPanel(Game& g, const DefsReader& r, LayoutFor when) {
  Display& d = g.d;
  d.Abok2.left = r.Num(def::PanelLeft);
  d.Abok2.top = r.Num(def::PanelTop);
  d.Abok2.width = r.Num(def::PanelWidth);
  d.Abok2.height = r.Num(def::PanelHeight);
  d.TelCmd.width = d.Abok2.width;
  d.TelCmd.height = d.Abok2.height;
  if (when == LayoutFor::GameLoad) {
    // The load paints the panel's picture and its buffer, in the message
    // font (the buffer with the style letters).
    FontSpec styled = MessageFont(g);
    ApplyStyleLetters(styled, r.Text(def::TextStyle));
    FillCanvas(d.TelCmd.pic, d.TelCmd.width, d.TelCmd.height, Background(g), MessageFont(g));
    FillCanvas(d.BufFunc, d.TelCmd.width, d.TelCmd.height, Background(g), styled);
  } else {
    // A run paints only the buffer, which is drawn over the picture at its
    // end; the fonts come from the definitions lines themselves.
    Canvas& cmd = d.TelCmd.pic;
    cmd.SetSize(d.Abok2.width, d.Abok2.height);
    cmd.brush = r.Colour(def::Background);
    cmd.font.name = r.Text(def::FontName);
    cmd.font.size = r.Num(def::FontSize);
    cmd.font.colour = r.Colour(def::TextColour);
    AddTextStyles(g, cmd.font);
    d.BufFunc.SetSize(d.Abok2.width, d.Abok2.height);
    d.BufFunc.brush = r.Colour(def::Background);
    d.BufFunc.FillRect(QRect(0, 0, d.TelCmd.width, d.TelCmd.height));
    d.BufFunc.font = cmd.font;
  }
  d.Abok2.visible = r.On(def::PanelVisible);
}

void LayCommandLine(Game& g, const DefsReader& r, LayoutFor when, bool fullTextPage) {
  Control& in = g.d.Input;
  in.left = r.Num(def::InputLeft);
  in.top = r.Num(def::InputTop);
  in.width = r.Num(def::InputWidth);
  in.height = r.Num(def::InputHeight);
  in.colour = r.Colour(def::InputColour);
  in.font.name = r.Text(def::InputFontName);
  in.font.size = r.Num(def::InputFontSize);
  in.font.colour = r.Colour(def::InputFontColour);
  if (when == LayoutFor::GameLoad) {
    in.visible = r.On(def::InputShown);
    ApplyStyleLetters(in.font, r.Text(def::InputStyle));
    return;
  }
  // A run empties the line, shows it by its flag only in modes "0" and "1",
  // and adds the style of the page it laid out instead of the line's own.
  in.text.clear();
  if (g.s.mode == "0" || g.s.mode == "1") in.visible = r.On(def::InputShown);
  AddStyleLetters(in.font, r.Text(fullTextPage ? def::PageStyle : def::TextStyle));
}

void PlaceCanvasFrame(Display& d, int areaWidth, int areaHeight, int margin) {
  d.TelMod3.left = 5;
  d.TelMod3.top = 5;
  d.TelMod3.width = areaWidth - margin;
  d.TelMod3.height = areaHeight - 10;
}

void FitWebView(Display& d, int areaWidth, int areaHeight) {
  d.WebB.width = areaWidth + 20;
  d.WebB.height = areaHeight + 4;
}

}  // namespace kv
