/*
 * Builds the window's fixed tree of controls and answers questions about it. The Display
 * constructor passes each Control member through the def lambda, which records a pointer to it in
 * all_ and returns a Def, a chain of setters that fills in kind, parent page, frame, colour, font
 * and text. Find looks controls up by name in that recorded order. Shown and WindowPos walk the
 * parent pointers set by In, so they rely on every control having been given its parent before
 * either is called. PageOfMode maps a screen mode to the Abok1 page that shows it.
 */
#include "screens/display.h"

#include "engine/strings.h"
#include "screens/marker.h"

#ifndef KV_PROGRAM_VERSION
// Used only when the build does not define the version; the Versao label shows this text.
#define KV_PROGRAM_VERSION "1.0g"
#endif

namespace kv {

// Returns Abok1 page indices in design order, not the digits in the names: FullText gives kPage0,
// which is index 1, and Picture gives kPage1, index 0. NoPage leaves the switch and gives -1.
int PageOfMode(ScreenMode mode) {
  switch (mode) {
    case ScreenMode::FullText:
      return kPage0;
    case ScreenMode::Picture:
      return kPage1;
    case ScreenMode::WebPage:
      return kPage2;
    case ScreenMode::Canvas:
      return kPage3;
    case ScreenMode::NoPage:
      break;
  }
  return -1;
}

namespace {
// Colours are 0xAARRGGBB with the alpha byte at 0xFF, so each is fully opaque.
constexpr QRgb kGameGreen = 0xFF219439;
constexpr QRgb kYellow = 0xFFFFFF00;
constexpr QRgb kLime = 0xFF00FF00;
constexpr QRgb kAqua = 0xFF00FFFF;
constexpr QRgb kOrange = 0xFFFF8000;
constexpr QRgb kBlue = 0xFF0000FF;
constexpr QRgb kDarkRed = 0xFF800000;

// Holds a reference to the control being defined; every setter returns the same Def so calls
// chain. It does not register the control: only the def lambda adds it to all_.
struct Def {
  Control& c;
  Def& Name(const char* n) {
    c.name = n;
    return *this;
  }
  Def& Kind(ControlKind k) {
    c.kind = k;
    return *this;
  }
  // The default page of -1 ties the control to no page, and Shown then skips the active-page test
  // for it.
  Def& In(Control& parent, int page = -1) {
    c.parent = &parent;
    c.page = page;
    return *this;
  }
  Def& At(int l, int t, int w, int h) {
    c.left = l;
    c.top = t;
    c.width = w;
    c.height = h;
    return *this;
  }
  Def& Colour(QRgb col) {
    c.colour = col;
    return *this;
  }
  // Size is in points; underline is always off for controls defined here.
  Def& Font(const char* name, int points, QRgb col, bool b = false, bool i = false) {
    c.font = FontSpec{name, points, col, b, i, false};
    return *this;
  }
  // Control texts are kept in the cp1252 form, so the UTF-8 literals here, with their accented
  // letters, are converted once at construction.
  Def& Text(const char* utf8) {
    c.text = Utf8ToCp1252(utf8);
    return *this;
  }
  Def& Hidden() {
    c.visible = false;
    return *this;
  }
  Def& Stretch() {
    c.stretch = true;
    return *this;
  }
  Def& AutoSize() {
    c.autoSize = true;
    return *this;
  }
  Def& Cursor(int k) {
    c.cursor = k;
    return *this;
  }
  Def& Pages(int n) {
    c.pageCount = n;
    return *this;
  }
  // Sets both flags so the same call serves picture controls and labels.
  Def& Transparent() {
    c.pic.transparent = true;
    c.transparentLabel = true;
    return *this;
  }
};
}  // namespace

Display::Display() {
  using K = ControlKind;
  // The order of def calls is the order of All() and of Find's search. A control passed to def
  // twice would be listed twice, and Find would return the first entry.
  auto def = [this](Control& c, const char* name) -> Def {
    all_.push_back(&c);
    return Def{c}.Name(name);
  };
  // Abok0 has no parent, so it sits directly in the window and is the root of every parent chain.
  def(Abok0, "Abok0").Kind(K::PageSet).At(0, 0, 900, 420).Pages(3);

  // Page "Default".
  def(Imp, "Imp").In(Abok0, kPageDefault).At(0, 0, 900, 420).Stretch().Cursor(4);
  def(btFim, "btFim").In(Abok0, kPageDefault).At(702, 380, 40, 30);
  def(lbFim, "lbFim")
      .Kind(K::Label)
      .In(Abok0, kPageDefault)
      .At(744, 383, 60, 16)
      .Font("Arial", 12, kYellow, true)
      .Text("Encerrar")
      .Transparent();
  def(Abok2, "Abok2")
      .Kind(K::PageSet)
      .In(Abok0, kPageDefault)
      .At(709, 45, 180, 300)
      .Colour(kGameGreen)
      .Pages(1);
  def(TelCmd, "TelCmd").In(Abok2, 0).At(0, 0, 180, 300).AutoSize();
  def(Input, "Input")
      .Kind(K::Edit)
      .In(Abok0, kPageDefault)
      .At(10, 380, 670, 30)
      .Colour(0xFF1D8131)
      .Font("Courier New", 18, kBlack, true)
      .Cursor(1)
      .Hidden();
  // Fields with no Def setter are assigned directly after the chain.
  Input.upperCase = true;
  def(Abok1, "Abok1")
      .Kind(K::PageSet)
      .In(Abok0, kPageDefault)
      .At(10, 10, 670, 365)
      .Colour(kGameGreen)
      .Pages(7);

  // Abok1 page "1": the picture screen and the message box.
  def(PanTel, "PanTel").Kind(K::Panel).In(Abok1, kPage1).At(0, 0, 670, 280).Colour(kGameGreen);
  def(Tela, "Tela").In(PanTel).At(0, 0, 670, 280).Stretch();
  def(Msg, "Msg")
      .Kind(K::Memo)
      .In(Abok1, kPage1)
      .At(0, 285, 670, 80)
      .Colour(kGameGreen)
      .Font("Arial", 16, 0xFF008000);
  // Abok1 page "0": the full-text page over its bar.
  def(BarraTop, "BarraTop").Kind(K::Label).In(Abok1, kPage0).At(5, 5, 586, 10).Colour(0xFFC0C0C0);
  def(MsgMd0, "MsgMd0")
      .Kind(K::Memo)
      .In(Abok1, kPage0)
      .At(5, 5, 660, 355)
      .Colour(kGameGreen)
      .Font("Courier New", 16, kBlack);
  // MsgMd0 and BarraTop share page kPage0 and both start at (5,5), so z = 1 stacks the memo in
  // front of the bar.
  MsgMd0.z = 1;
  // Abok1 page "2": the web view.
  def(WebB, "WebB").Kind(K::WebView).In(Abok1, kPage2).At(-2, -2, 690, 369);
  // Abok1 page "Mapa".
  def(Sbc1, "Sbc1").Kind(K::ScrollBox).In(Abok1, kPageMapa).At(0, 0, 670, 365).Colour(kGameGreen);
  Sbc1.barColour = 0xFF00CE67;
  // A zero frame with AutoSize leaves the map's size to whatever picture it is later given.
  def(MapJog, "MapJog").In(Sbc1).At(0, 0, 0, 0).AutoSize().Cursor(4);
  def(Voce, "Voce").In(Sbc1).At(160, 85, 29, 46).Cursor(1).Transparent();
  // z = 1 keeps the marker in front of MapJog, its sibling in Sbc1.
  Voce.pic.image = MarkerPicture();
  Voce.z = 1;
  // Abok1 page "3": the scrolling canvas.
  def(Sbox2, "Sbox2").Kind(K::ScrollBox).In(Abok1, kPage3).At(0, 0, 670, 400).Colour(kGameGreen);
  def(Tela3, "Tela3").In(Sbox2).At(5, 5, 650, 390);
  // Abok1 page "Pix": the donation page.
  def(Label3, "Label3")
      .Kind(K::Label)
      .In(Abok1, kPagePix)
      .At(5, 10, 420, 28)
      .Font("Arial", 18, kLime, true, true)
      .Text("Ajude o desenvolvimento do Orbelin:");
  def(Image6, "Image6").In(Abok1, kPagePix).At(15, 50, 177, 89).Stretch();
  def(Label4, "Label4")
      .Kind(K::Label)
      .In(Abok1, kPagePix)
      .At(225, 52, 436, 99)
      .Font("Arial", 14, kYellow)
      .Text(
          "Se você gostou deste adventure, ajude-nos a criar  mais jogos como este, fazendo um "
          "pix (qualquer valor) diretamente para o autor. Use a chave de e-mail abaixo ou o "
          "QRcode ao lado:");
  Label4.wordWrap = true;
  def(Label5, "Label5")
      .Kind(K::Label)
      .In(Abok1, kPagePix)
      .At(260, 152, 400, 22)
      .Font("Courier New", 14, kAqua, true);
  def(Image7, "Image7").In(Abok1, kPagePix).At(0, 155, 208, 208).Stretch();
  def(Image9, "Image9").In(Abok1, kPagePix).At(260, 190, 290, 170).Stretch();

  // Page "Imagens": work pictures, never shown.
  def(TelMod3, "TelMod3").In(Abok0, kPageImagens).At(0, 0, 650, 390);
  def(BufShp, "BufShp").In(Abok0, kPageImagens).At(0, 0, 105, 105).AutoSize().Transparent();
  def(GrpTmp, "GrpTmp").In(Abok0, kPageImagens).At(0, 0, 105, 105).AutoSize().Transparent();
  def(BkTel, "BkTel").In(Abok0, kPageImagens).At(0, 0, 101, 81).AutoSize();
  def(Hud, "Hud").In(Abok0, kPageImagens).At(0, 0, 105, 105).AutoSize().Transparent();

  // Page "Abertura": the opening screen.
  def(TelAber, "TelAber").In(Abok0, kPageAbertura).At(0, 0, 900, 420).Stretch().Cursor(4);
  def(Lg58, "Lg58")
      .Kind(K::Label)
      .In(Abok0, kPageAbertura)
      .At(855, 377, 24, 22)
      .Font("Arial", 14, kAqua, true, true)
      .Text("...")
      .Transparent()
      .Cursor(1);
  def(Label7, "Label7")
      .Kind(K::Label)
      .In(Abok0, kPageAbertura)
      .At(535, 130, 260, 24)
      .Font("Arial", 16, kYellow, true, true)
      .Text("Versão especial 2023");
  def(Label1, "Label1")
      .Kind(K::Label)
      .In(Abok0, kPageAbertura)
      .At(545, 275, 340, 24)
      .Font("Courier New", 16, kLime, true);
  def(Image1, "Image1")
      .In(Abok0, kPageAbertura)
      .At(540, 205, 208, 57)
      .Stretch()
      .Cursor(1)
      .Transparent();
  def(Image2, "Image2").In(Abok0, kPageAbertura).At(725, 45, 99, 38).Stretch();
  def(Image3, "Image3").In(Abok0, kPageAbertura).At(380, 50, 173, 28).Stretch().Cursor(1);
  def(Image4, "Image4").In(Abok0, kPageAbertura).At(600, 45, 82, 38).Stretch().Cursor(1);
  def(Image5, "Image5").In(Abok0, kPageAbertura).At(410, 355, 50, 50).Stretch().Cursor(1);

  // Abok1 page "Down": the online options and the update. The toggles and
  // buttons get their pictures at start-up.
  def(lbTitulo, "lbTitulo")
      .Kind(K::Label)
      .In(Abok1, kPageDown)
      .At(5, 10, 280, 24)
      .Font("Arial", 16, kLime, true, true)
      .Text("Atualização e download:")
      .Transparent();
  def(Versao, "Versao")
      .Kind(K::Label)
      .In(Abok1, kPageDown)
      .At(295, 10, 60, 24)
      .Font("Arial", 16, kAqua, true, true)
      .Text(KV_PROGRAM_VERSION)
      .Transparent();
  def(btAtual, "btAtual").In(Abok1, kPageDown).At(60, 95, 40, 26).Cursor(1);
  def(lbAviso, "lbAviso")
      .Kind(K::Label)
      .In(Abok1, kPageDown)
      .At(110, 97, 300, 20)
      .Font("Arial", 12, kYellow, true)
      .Text("Verificar atualizações...")
      .Transparent();
  def(Led, "Led").Kind(K::Panel).In(Abok1, kPageDown).At(150, 142, 15, 8).Colour(kDarkRed).Hidden();
  def(G1, "G1")
      .Kind(K::Gauge)
      .In(Abok1, kPageDown)
      .At(170, 142, 100, 8)
      .Colour(kOrange)
      .Font("Arial", 8, kBlue)
      .Hidden();
  def(btDEG, "btDEG").In(Abok1, kPageDown).At(105, 155, 40, 26).Cursor(1).Hidden();
  def(lbDEG, "lbDEG")
      .Kind(K::Label)
      .In(Abok1, kPageDown)
      .At(150, 157, 300, 20)
      .Font("Arial", 12, kYellow, true)
      .Text("Download nova versão!")
      .Transparent()
      .Hidden();
  // Each toggle with its label beside it and the text under the label.
  struct Toggle {
    // text is a pointer because TicMult has no description label; its entry holds nullptr there
    // and in textName and info.
    Control &tic, &label, *text;
    const char *ticName, *labelName, *textName;
    int x, y, labelX;
    const char *caption, *info;
  } toggles[] = {
      {TicLine, lbLine, &lbLineTxt, "TicLine", "lbLine", "lbLineTxt", 10, 225, 35, "Jogo online",
       "Ativa a interação do jogo com os arquivos no servidor da NORVA online."},
      {TicTudo, lbTudo, &lbTudoTxt, "TicTudo", "lbTudo", "lbTudoTxt", 235, 225, 255,
       "Download completo", "Baixa todos os arquivos mais recentes do jogo na inicialização."},
      {TicDown, lbDown, &lbDownTxt, "TicDown", "lbDown", "lbDownTxt", 450, 225, 475,
       "Download atualizado",
       "Verifica e baixa um arquivo mais atual, sempre que ele for solicitado."},
      {TicMult, lbMult, nullptr, "TicMult", "lbMult", nullptr, 450, 320, 475, "Multiplayer",
       nullptr},
  };
  for (Toggle& t : toggles) {
    def(t.tic, t.ticName).In(Abok1, kPageDown).At(t.x, t.y, 18, 18).Cursor(1);
    def(t.label, t.labelName)
        .Kind(K::Label)
        .In(Abok1, kPageDown)
        .At(t.labelX, t.y, 150, 20)
        .Font("Arial", 12, kYellow, true)
        .Text(t.caption)
        .Transparent();
    // All three description labels share y = 250, under their captions at y = 225, and start at
    // the caption's x.
    if (t.text) {
      def(*t.text, t.textName)
          .Kind(K::Label)
          .In(Abok1, kPageDown)
          .At(t.labelX, 250, 181, 56)
          .Font("Arial", 10, kLime, false, true)
          .Text(t.info)
          .Transparent();
      t.text->wordWrap = true;
    }
    // Only "Jogo online" is shown at design; the others depend on it.
    if (&t.tic != &TicLine) {
      t.tic.visible = t.label.visible = false;
      if (t.text) t.text->visible = false;
    }
  }
  def(btDWNtudo, "btDWNtudo").In(Abok1, kPageDown).At(250, 330, 40, 26).Cursor(1).Hidden();
  def(lbDWNtudo, "lbDWNtudo")
      .Kind(K::Label)
      .In(Abok1, kPageDown)
      .At(295, 332, 100, 20)
      .Font("Arial", 12, kYellow, true)
      .Text("Downloads")
      .Transparent()
      .Hidden();
  def(Lbx, "Lbx")
      .Kind(K::Label)
      .In(Abok1, kPageDown)
      .At(230, 335, 12, 16)
      .Font("Arial", 10, kYellow)
      .Text("...")
      .Transparent();

  // Page "Imagens": the looks of the page's buttons and toggles.
  def(btUp, "btUp").In(Abok0, kPageImagens).At(0, 0, 40, 26).AutoSize();
  def(btDw, "btDw").In(Abok0, kPageImagens).At(0, 0, 40, 26).AutoSize();
  def(Tic0, "Tic0").In(Abok0, kPageImagens).At(0, 0, 18, 18).AutoSize();
  def(Tic1, "Tic1").In(Abok0, kPageImagens).At(0, 0, 18, 18).AutoSize();

  // Set last so the page sets open on the Default page and on Abok1 index 0 (kPage1, the picture
  // screen) whatever the definitions above did.
  Abok0.activePage = kPageDefault;
  Abok1.activePage = kPage1;
}

// Linear search in definition order; the first exact, case-sensitive match wins, and an unknown
// name gives nullptr.
Control* Display::Find(const std::string& name) {
  for (Control* c : all_)
    if (c->name == name) return c;
  return nullptr;
}

// Climbs to the root. Each control on the way must be visible, and a control on a page of a page
// set must be on that set's active page. For example, Msg is shown only while Abok0 is on
// kPageDefault and Abok1 is on kPage1, and Msg, Abok1 and Abok0 are all visible.
bool Display::Shown(const Control& c) const {
  for (const Control* p = &c; p; p = p->parent) {
    if (!p->visible) return false;
    if (p->parent && p->parent->kind == ControlKind::PageSet && p->page >= 0 &&
        p->parent->activePage != p->page)
      return false;
  }
  return true;
}

// Adds each frame's offset up the chain and takes off the scroll of any scroll-box parent. Voce at
// (160,85) in Sbc1 (0,0), in Abok1 (10,10), in Abok0 (0,0) gives (170,95). With Sbc1.vScroll at 50
// it gives (170,45). windowLeft and windowTop are not added.
QPoint Display::WindowPos(const Control& c) const {
  QPoint at(0, 0);
  for (const Control* p = &c; p; p = p->parent) {
    at += QPoint(p->left, p->top);
    if (p->parent && p->parent->kind == ControlKind::ScrollBox)
      at -= QPoint(p->parent->hScroll, p->parent->vScroll);
  }
  return at;
}

}  // namespace kv
