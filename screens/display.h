#pragma once
// The window's surfaces as plain data: every named control with its
// geometry, visibility, colour, font, text and picture, the page sets and the
// off-screen buffers. Engine code changes this model; the widget view
// (shell/main_window) shows it, and the headless player reads it.
#include <string>
#include <vector>

#include "engine/screen_mode.h"
#include "screens/canvas.h"

namespace kv {

// Pages of Abok0.
enum { kPageDefault = 0, kPageImagens = 1, kPageAbertura = 2 };
// Pages of Abok1, in design order.
enum { kPage1 = 0, kPage0 = 1, kPage2 = 2, kPageMapa = 3, kPage3 = 4, kPageDown = 5, kPagePix = 6 };
// Page of Abok1 that shows a screen mode; -1 for a mode that has no page.
int PageOfMode(ScreenMode mode);

enum class ControlKind { PageSet, Picture, Label, Memo, Edit, Panel, ScrollBox, WebView, Gauge };

struct Control {
  std::string name;
  ControlKind kind = ControlKind::Picture;
  Control* parent = nullptr;  // null: the window itself
  int page = -1;              // page index inside a parent page set
  int left = 0, top = 0, width = 0, height = 0;
  bool visible = true;
  bool enabled = true;
  QRgb colour = 0xFF219439;
  FontSpec font;
  std::string text;       // caption of a label, text of a memo or edit (CR LF breaks)
  Canvas pic;             // picture of a picture control
  bool stretch = false;   // picture stretched to the frame
  bool autoSize = false;  // frame follows its picture
  int cursor = 0;         // pointer kind (hotspot table numbering)
  int activePage = 0;     // for page sets
  int pageCount = 0;
  int hScroll = 0, vScroll = 0;  // for scroll boxes
  QRgb barColour = kWhite;       // scroll bars of a scroll box
  bool transparentLabel = false;
  bool wordWrap = false;
  bool upperCase = false;  // edit shows typed letters in upper case
  int z = 0;               // stacking among siblings; higher is in front
  // A gauge: a bar in the font colour over the control's colour, filled to
  // progress / maximum.
  int progress = 0, maximum = 100;

  QRect Frame() const { return QRect(left, top, width, height); }
};

struct Display {
  Display();
  Display(const Display&) = delete;
  Display& operator=(const Display&) = delete;

  // The window (client area) and its page set.
  int windowLeft = 0, windowTop = 0;
  Control Abok0;
  // Page "Default".
  Control Imp, btFim, lbFim, Abok2, TelCmd, Input, Abok1;
  // Abok1 page "1".
  Control PanTel, Tela, Msg;
  // Abok1 page "0".
  Control BarraTop, MsgMd0;
  // Abok1 page "2".
  Control WebB;
  // Abok1 page "Mapa".
  Control Sbc1, MapJog, Voce;
  // Abok1 page "3".
  Control Sbox2, Tela3;
  // Abok1 page "Pix" (donation page).
  Control Label3, Image6, Label4, Label5, Image7, Image9;
  // Page "Imagens": never shown.
  Control TelMod3, BufShp, GrpTmp, BkTel, Hud;
  // Page "Abertura": the opening screen.
  Control TelAber, Lg58, Label7, Label1, Image1, Image2, Image3, Image4, Image5;
  // Abok1 page "Down": the online options, the version check and downloads.
  Control lbTitulo, Versao, btAtual, lbAviso, Led, G1, btDEG, lbDEG, TicLine, lbLine, lbLineTxt,
      TicTudo, lbTudo, lbTudoTxt, TicDown, lbDown, lbDownTxt, TicMult, lbMult, btDWNtudo, lbDWNtudo,
      Lbx;
  // Page "Imagens": the released and pressed button, the toggle off and on.
  Control btUp, btDw, Tic0, Tic1;

  // Off-screen buffers that belong to no control.
  Canvas BufTela, BufFunc, Msk1, Msk2, BfDst, BfChv;

  std::string focus;    // name of the control with the keyboard focus
  std::string webHtml;  // the HTML text last given to the web view
  bool windowShaped = false;
  std::vector<QRect> windowRegion;  // the window shape, when shaped

  // Every named control, in a fixed order (the headless player's listing).
  const std::vector<Control*>& All() const { return all_; }
  Control* Find(const std::string& name);
  // Shown on screen: visible, and so are its parents and their pages.
  bool Shown(const Control& c) const;
  // Window coordinates of a control's top-left corner.
  QPoint WindowPos(const Control& c) const;

 private:
  std::vector<Control*> all_;
};

}  // namespace kv
