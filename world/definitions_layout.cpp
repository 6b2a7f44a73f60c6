#include "world/definitions_layout.h"

#include "engine/errors.h"
#include "screens/colours.h"
#include "screens/limits.h"
#include "world/game.h"
#include "world/pictures.h"
#include "world/webpage.h"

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

QRgb Background(const Game& g) { return BackgroundColour(g.s.text); }

// The script-text font of the text settings, plain, in the text colour.
FontSpec MessageFont(const Game& g) { return PlainTextFont(g.s.text, TextColour(g.s.text)); }

}  // namespace

void LayOutGame(Game& g, const std::string& file) {
  Display& d = g.d;
  GameSession& s = g.s;
  const DefsReader r{s, file};

  // The whole game area; the window and its background follow it.
  d.Abok0.width = r.Num(def::AreaWidth);
  d.Abok0.height = r.Num(def::AreaHeight);
  d.Imp.left = d.Imp.top = 0;
  d.Imp.width = d.Abok0.width;
  d.Imp.height = d.Abok0.height;
  d.TelAber.enabled = true;
  d.Imp.pic.MakeOpaqueFormat();

  // The text settings' font and the command table.
  s.text.fontName = r.Text(def::FontName);
  s.text.fontSize = ClampFontPoints(r.Num(def::FontSize));
  s.commandTable = r.Text(def::CommandTable);
  SetTextStyles(s.text, r.Text(def::TextStyle));

  // The text settings' colours, shared by every page.
  const QRgb background = r.Colour(def::Background);
  r.Colour(def::TextColour);
  s.text.background = r.Text(def::Background);
  s.text.textColour = r.Text(def::TextColour);
  s.text.linkColour = r.Text(def::LinkColour);
  s.text.visitedColour = r.Text(def::VisitedColour);

  // The screen area.
  d.Abok1.left = r.Num(def::ScreenLeft);
  d.Abok1.top = r.Num(def::ScreenTop);
  d.Abok1.width = r.Num(def::ScreenWidth);
  d.Abok1.height = r.Num(def::ScreenHeight);
  d.Abok1.colour = background;

  // The screen mode of the game; its page comes first, then every page is
  // laid out in turn and page "3" stays in front.
  s.mode = ModeSetting::Read(r.Text(def::StartMode));
  if (PageOfMode(s.mode) >= 0) d.Abok1.activePage = PageOfMode(s.mode);
  d.Abok1.activePage = kPage0;
  LayFullTextPage(g, r, LayoutFor::GameLoad);
  d.Abok1.activePage = kPage1;
  LayMessageBox(g, r, LayoutFor::GameLoad);
  LayPictureScreen(g, r, LayoutFor::GameLoad);
  d.Abok1.activePage = kPage2;
  LayWebPage(g, r, LayoutFor::GameLoad);
  d.Abok1.activePage = kPage3;
  LayCanvas(g, r, LayoutFor::GameLoad);

  // The map view.
  d.Sbc1.width = r.Num(def::MapWidth);
  d.Sbc1.height = r.Num(def::MapHeight);
  d.Sbc1.barColour = background;

  LayCommandLine(g, r, LayoutFor::GameLoad);
  LayCommandPanel(g, r, LayoutFor::GameLoad);

  // The exit button and its label.
  d.btFim.left = r.Num(def::ExitLeft);
  d.btFim.top = r.Num(def::ExitTop);
  g.shell.exitPicture = r.Text(def::ExitPicture);
  LoadPicture(g, "U-" + g.shell.exitPicture, d.btFim);
  d.lbFim.left = d.btFim.left + d.btFim.width + 2;
  d.lbFim.top = d.btFim.top + 3;
  d.lbFim.font.name = r.Text(def::ExitFontName);
  d.lbFim.font.size = r.Num(def::ExitFontSize);
  d.lbFim.font.colour = r.Colour(def::ExitFontColour);
  d.lbFim.text = r.Text(def::ExitCaption);
  // The label takes the width of its caption.
  Canvas measure;
  measure.font = d.lbFim.font;
  d.lbFim.width = measure.TextWidth(d.lbFim.text) + 2;
  g.view()->Sync();
}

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
    TakeTextFont(d.Msg.font, g.s.text, TextColour(g.s.text));
    d.Msg.visible = r.On(def::MsgShown);
    AddTextStyles(g.s.text, d.Msg.font);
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

void LayWebPage(Game& g, const DefsReader& r, LayoutFor when) {
  Display& d = g.d;
  switch (when) {
    case LayoutFor::GameLoad: {
      // The load shows an empty page and sizes the view for the area the
      // definitions give mode "2"; the area itself keeps its size.
      ShowEmptyPage(g, r.Text(def::Background));
      const int width = r.Num(def::Mode2Width);
      FitWebView(d, width, r.Num(def::Mode2Height));
      return;
    }
    case LayoutFor::Run:
      // A run sizes the area from the same lines and leaves the view alone.
      d.Input.visible = false;
      d.Abok1.width = r.Num(def::Mode2Width);
      d.Abok1.height = r.Num(def::Mode2Height);
      return;
    case LayoutFor::ModeSwitch:
      // The switch has sized the area as mode "2" shows it; the view follows.
      FitWebView(d, d.Abok1.width, d.Abok1.height);
      return;
  }
}

void LayCanvas(Game& g, const DefsReader& r, LayoutFor when) {
  Display& d = g.d;
  TextState& ts = g.s.text;
  Canvas& c = d.TelMod3.pic;
  switch (when) {
    case LayoutFor::GameLoad:
      // The canvas is drawn on before any mode switch sizes it (the opening
      // script runs in mode "3"): it starts at its frame's size, plain.
      d.Sbox2.width = r.Num(def::Mode3Width);
      d.Sbox2.height = r.Num(def::Mode3Height);
      d.Sbox2.colour = Background(g);
      d.Sbox2.barColour = Background(g);
      PlaceCanvasFrame(d, d.Sbox2.width, d.Sbox2.height, kCanvasMarginOfRun);
      FillCanvas(c, d.TelMod3.width, d.TelMod3.height, Background(g), MessageFont(g));
      return;
    case LayoutFor::Run:
      // Only the frame: the picture keeps its size and content until the
      // next switch to mode "3".
      d.Input.visible = false;
      d.Abok1.width = r.Num(def::Mode3Width);
      d.Abok1.height = r.Num(def::Mode3Height);
      PlaceCanvasFrame(d, r.Num(def::Mode3Width), r.Num(def::Mode3Height), kCanvasMarginOfRun);
      TakeTextFont(c.font, ts, TextColour(ts));
      c.brush = Background(g);
      AddTextStyles(ts, c.font);
      // A canvas that has no picture yet (play started in mode "3" without
      // a switch) gets one of its frame's size in the background colour, so
      // that the first run's drawing is not lost.
      if (c.Empty()) {
        c.SetSize(d.TelMod3.width, d.TelMod3.height);
        c.FillAll();
      }
      break;
    case LayoutFor::ModeSwitch:
      // The switch sizes the canvas to the screen area and paints it anew,
      // in the styles of the picture screen's buffer with those of the text
      // settings laid over them.
      d.Sbox2.colour = d.Abok1.colour;
      d.Sbox2.width = d.Abok1.width;
      d.Sbox2.height = d.Abok1.height;
      PlaceCanvasFrame(d, d.Abok1.width, d.Abok1.height, kCanvasMarginOfSwitch);
      c.SetSize(d.TelMod3.width, d.TelMod3.height);
      c.brush = Background(g);
      TakeTextFont(c.font, ts, TextColour(ts));
      c.font.bold = d.BufTela.font.bold;
      c.font.italic = d.BufTela.font.italic;
      c.font.underline = d.BufTela.font.underline;
      c.MakeOpaqueFormat();
      c.FillAll();
      OverlayStyles(c.font, TextStyles(ts));
      d.focus = d.Sbox2.name;
      break;
  }
  g.s.memo3.clear();
  ts.x = ts.y = 0;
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
    AddTextStyles(g.s.text, cmd.font);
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
  if (g.s.mode == ScreenMode::FullText || g.s.mode == ScreenMode::Picture)
    in.visible = r.On(def::InputShown);
  AddStyleLetters(in.font, r.Text(fullTextPage ? def::PageStyle : def::TextStyle));
}

void LayModeScreenArea(Game& g, const DefsReader& r) {
  Display& d = g.d;
  switch (g.s.mode) {
    case ScreenMode::FullText:
      d.Input.visible = r.On(def::InputShown);
      d.Abok1.height = r.Num(def::ScreenHeight);
      return;
    case ScreenMode::Picture:
      d.Msg.visible = r.On(def::MsgShown);
      d.Input.visible = r.On(def::InputShown);
      d.Abok1.height = r.Num(def::ScreenHeight);
      return;
    case ScreenMode::WebPage:
      d.Input.visible = false;
      d.Abok1.width = r.Num(def::ScreenWidth);
      // The area reaches down to the bottom edge of the hidden command line.
      d.Abok1.height = r.Num(def::InputTop) + r.Num(def::InputHeight) - d.Abok1.top;
      return;
    case ScreenMode::Canvas:
      d.Abok1.width = r.Num(def::Mode3Width);
      d.Abok1.height = r.Num(def::Mode3Height);
      return;
    case ScreenMode::NoPage:
      return;
  }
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
