// The options page "Down": the looks of its buttons and toggles, the four
// toggles of online play (each saved at once), the buttons' press and
// release, the name of the file being fetched, and the command that shows
// the page.
#include <QPainter>
#include <QPolygon>

#include "engine/linefile.h"
#include "world/game.h"
#include "world/online.h"
#include "world/sound.h"

namespace kv {

namespace {

// The released (up) or pressed look of the page's buttons: a raised or a
// sunk face with a downward arrow.
QImage ButtonPicture(bool pressed) {
  QImage img(40, 26, QImage::Format_RGB32);
  img.fill(pressed ? qRgb(150, 110, 20) : qRgb(212, 160, 23));
  QPainter p(&img);
  const QColor light(255, 236, 160), dark(70, 45, 0);
  p.setPen(pressed ? dark : light);
  p.drawLine(0, 0, 39, 0);
  p.drawLine(0, 0, 0, 25);
  p.setPen(pressed ? light : dark);
  p.drawLine(0, 25, 39, 25);
  p.drawLine(39, 0, 39, 25);
  const int shift = pressed ? 1 : 0;
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(20, 40, 120));
  p.drawPolygon(QPolygon({QPoint(13 + shift, 8 + shift), QPoint(27 + shift, 8 + shift),
                          QPoint(20 + shift, 18 + shift)}));
  return img;
}

// The toggle off (an empty box) or on (the box with a check mark).
QImage TogglePicture(bool on) {
  QImage img(18, 18, QImage::Format_RGB32);
  img.fill(qRgb(10, 40, 15));
  QPainter p(&img);
  p.setPen(QColor(220, 220, 220));
  p.drawRect(0, 0, 17, 17);
  p.drawRect(1, 1, 15, 15);
  if (on) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0, 255, 0), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygon({QPoint(4, 9), QPoint(8, 13), QPoint(14, 4)}));
  }
  return img;
}

void SetPicture(Control& c, const QImage& img) {
  c.pic.image = img;
  c.width = img.width();
  c.height = img.height();
}

// The definitions line of an option, "*" or empty. A game's own definitions
// may be shorter than the options' lines: they are added empty.
void SetOption(GameSession& s, int line, bool on) {
  if (static_cast<int>(s.defs.size()) <= line) s.defs.resize(line + 1);
  s.defs[line].assign(on ? 1 : 0, '*');
}

// Each toggle saves the definitions at once, to the program's own file.
void SaveOptions(Game& g) { SaveLines(g.s.ProgramPath(g.s.programName + ".ini"), g.s.defs); }

void ShowToggle(Game& g, Control& tic, bool on) { tic.pic = on ? g.d.Tic1.pic : g.d.Tic0.pic; }

// The ten controls that only online play shows.
void ShowDependentControls(Game& g, bool shown) {
  Display& d = g.d;
  for (Control* c : {&d.TicTudo, &d.lbTudo, &d.lbTudoTxt, &d.TicDown, &d.lbDown, &d.lbDownTxt,
                     &d.TicMult, &d.lbMult, &d.btDWNtudo, &d.lbDWNtudo})
    c->visible = shown;
}

void FlipOption(Game& g, Control& tic, int line) {
  const bool on = !g.s.DefOn(line);
  SetOption(g.s, line, on);
  ShowToggle(g, tic, on);
  SaveOptions(g);
}

void PlayClick(Game& g, void (*click)(Game&)) {
  // A missing click sound must not stop the button.
  try {
    click(g);
  } catch (const std::exception&) {
  }
}

void Download(Call& c) { G(c).d.Abok1.activePage = kPageDown; }

const Command kOnlineCommands[] = {
    {"download", Download, {}, "Shows the page of online play, downloads and updates."},
};

}  // namespace

void DrawOptionPictures(Game& g) {
  Display& d = g.d;
  SetPicture(d.btUp, ButtonPicture(false));
  SetPicture(d.btDw, ButtonPicture(true));
  SetPicture(d.Tic0, TogglePicture(false));
  SetPicture(d.Tic1, TogglePicture(true));
  for (Control* b : {&d.btAtual, &d.btDEG, &d.btDWNtudo}) SetPicture(*b, d.btUp.pic.image);
  const GameSession& s = g.s;
  ShowToggle(g, d.TicLine, s.DefOn(def::Online));
  ShowDependentControls(g, s.DefOn(def::Online));
  ShowToggle(g, d.TicTudo, s.DefOn(def::DownloadAll));
  ShowToggle(g, d.TicDown, s.DefOn(def::KeepNewer));
  ShowToggle(g, d.TicMult, s.DefOn(def::Multiplayer));
  ShowProgramUpdates(g);
}

void TicLineClick(Game& g) {
  Display& d = g.d;
  if (!g.s.DefOn(def::Online)) {
    SetOption(g.s, def::Online, true);
    ShowToggle(g, d.TicLine, true);
    ShowDependentControls(g, true);
  } else {
    // Off switches the three options that depend on it off too.
    for (int line : {def::Online, def::DownloadAll, def::KeepNewer, def::Multiplayer})
      SetOption(g.s, line, false);
    for (Control* tic : {&d.TicLine, &d.TicTudo, &d.TicDown, &d.TicMult})
      ShowToggle(g, *tic, false);
    ShowDependentControls(g, false);
  }
  SaveOptions(g);
}

void TicTudoClick(Game& g) { FlipOption(g, g.d.TicTudo, def::DownloadAll); }
void TicDownClick(Game& g) { FlipOption(g, g.d.TicDown, def::KeepNewer); }
void TicMultClick(Game& g) { FlipOption(g, g.d.TicMult, def::Multiplayer); }
void btDWNtudoClick(Game& g) { DownloadAll(g, "*"); }

void OptionButtonPress(Game& g, Control& button) {
  button.pic = g.d.btDw.pic;
  PlayClick(g, ButtonPressClick);
  g.view()->Sync();
}

void OptionButtonRelease(Game& g, Control& button) {
  button.pic = g.d.btUp.pic;
  PlayClick(g, ButtonReleaseClick);
  g.view()->Sync();
}

const std::vector<OptionControl>& OptionControls() {
  static const std::vector<OptionControl> controls = {
      {"TicLine", TicLineClick, false},    {"TicTudo", TicTudoClick, false},
      {"TicDown", TicDownClick, false},    {"TicMult", TicMultClick, false},
      {"btDWNtudo", btDWNtudoClick, true}, {"btAtual", btAtualClick, true},
      {"btDEG", btDEGClick, true},
  };
  return controls;
}

void ClickOption(Game& g, const OptionControl& option) {
  BeginPlayerAction(g);
  RecordLine(g, std::string("button ") + option.name);
  option.click(g);
}

void ShowFileName(Game& g, const std::string& name) {
  // Lbx keeps its right edge: it grows to the left with its text.
  constexpr int kRightEdge = 242;
  Control& l = g.d.Lbx;
  l.text = name;
  Canvas measure;
  measure.font = l.font;
  l.width = name.empty() ? 0 : measure.TextWidth(name);
  l.left = kRightEdge - l.width;
}

void RegisterOnlineCommands(Dispatch& d) { d.Register(kOnlineCommands); }

}  // namespace kv
