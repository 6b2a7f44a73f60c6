#include "tools/kvtool/player.h"

#include <cmath>
#include <memory>
#include <sstream>

#include <QEvent>
#include <QGuiApplication>

#include "engine/linefile.h"
#include "engine/strings.h"
#include "online/download.h"
#include "shell/open_document.h"
#include "tools/kvtool/player_audio.h"
#include "world/folder_watch.h"
#include "world/gamesession.h"
#include "world/hotspot_focus.h"
#include "world/objects.h"
#include "world/parser.h"
#include "world/pointer.h"
#include "world/program_keys.h"
#include "world/window_frame.h"
#include "world/window_keys.h"

namespace kv {

// The window closes when the program ends (the exit button, the hand-over
// to the updater): the player then ends it as the program's loop would.
class CloseWatch : public QObject {
 public:
  bool closed = false;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Close) closed = true;
    return QObject::eventFilter(watched, event);
  }
};

std::string Escaped(const std::string& text) {
  std::string t = ReplaceAll(text, "\r\n", "\n");
  t = ReplaceAll(t, "\r", "\n");
  return ReplaceAll(t, "\n", "\\n");
}

namespace {

bool Range(const std::string& args, int& a, int& b) {
  std::istringstream in(args);
  return static_cast<bool>(in >> a >> b);
}

// A run as a click or a link would start it: a player's action.
void StepRun(Player& p, const std::string& args, const std::string&) {
  Game& g = p.game;
  const std::string name = Utf8ToCp1252(args);
  g.Act([&g, name] {
    BeginPlayerAction(g);
    RecordLine(g, "run " + name);
    g.RunScript(name);
  });
}

void StepRegs(Player& p, const std::string& args, const std::string& line) {
  int a, b;
  if (!Range(args, a, b)) return p.Unsupported(line);
  for (int n = a; n <= b; ++n)
    p.Print("reg " + IntText(n) + ": " +
            Escaped(n >= 0 && n < static_cast<int>(p.game.s.regs.size()) ? p.game.s.regs[n] : ""));
}

void StepDefs(Player& p, const std::string& args, const std::string& line) {
  int a, b;
  if (!Range(args, a, b)) return p.Unsupported(line);
  for (int n = a; n <= b; ++n) p.Print("def " + IntText(n) + ": " + Escaped(p.game.s.Def(n)));
}

void StepVars(Player& p, const std::string&, const std::string&) {
  const GameSession& s = p.game.s;
  p.Print("var Modelo: " + s.mode.Text());
  p.Print("var Script: " + s.scriptName);
  p.Print("var IniScp: " + s.iniScp);
  p.Print("var RetScp: " + s.retScp);
  p.Print("var Posic: " + s.posic);
  p.Print("var Objeto: " + s.objeto);
}

void StepObjs(Player& p, const std::string&, const std::string&) {
  const Lines& x = p.game.s.objx;
  for (size_t i = 0; i < p.game.s.objs.size(); ++i) {
    auto field = [&](int k) { return i * 8 + k < x.size() ? x[i * 8 + k] : std::string(); };
    p.Print("obj " + IntText(static_cast<long long>(i)) + ": " + field(0) + " / " + field(1) +
            " / " + field(2) + " / " + field(3) + " / " + field(4) + " / " + field(5));
  }
}

void StepText(Player& p, const std::string&, const std::string&) {
  const Display& d = p.game.d;
  p.Print("msg: " + Escaped(d.Msg.text));
  p.Print("page0: " + Escaped(d.MsgMd0.text));
  p.Print("memo3: " + Escaped(JoinCrLf(p.game.s.memo3)));
  p.Print("input: " + Escaped(d.Input.text));
}

void StepControls(Player& p, const std::string&, const std::string&) {
  Display& d = p.game.d;
  for (const Control* c : d.All()) {
    if (d.Shown(*c))
      p.Print("ctl " + c->name + ": shown " + IntText(c->left) + " " + IntText(c->top) + " " +
              IntText(c->width) + " " + IntText(c->height));
    else
      p.Print("ctl " + c->name + ": hidden");
  }
}

void StepPixel(Player& p, const std::string& args, const std::string& line) {
  std::istringstream in(args);
  std::string name;
  int x, y;
  if (!(in >> name >> x >> y)) return p.Unsupported(line);
  Display& d = p.game.d;
  const Canvas* c = nullptr;
  if (name == "BufTela")
    c = &d.BufTela;
  else if (name == "BufFunc")
    c = &d.BufFunc;
  else if (name == "TelMod3")
    c = &d.TelMod3.pic;
  else if (Control* ctl = d.Find(name))
    c = &ctl->pic;
  if (!c) return p.Unsupported(line);
  p.Print("pixel " + name + " " + IntText(x) + " " + IntText(y) + ": " + HexColour(c->Pixel(x, y)));
}

void StepHotspots(Player& p, const std::string&, const std::string&) {
  const HotspotTable& t = p.game.hot;
  for (int i = 0; i < 100; ++i) {
    const Hotspot& h = t.entries[i];
    if (!h.active) continue;
    p.Print("hot " + IntText(i) + ": " + IntText(h.left) + " " + IntText(h.top) + " " +
            IntText(h.width) + " " + IntText(h.height) + " " + IntText(h.cursor) + " " + h.target);
  }
}

// Types into the command line as a player does: every letter is a key
// pressed and released through the line's key handling (its click
// included), then Enter submits the line.
void StepType(Player& p, const std::string& args, const std::string&) {
  Game& g = p.game;
  for (char letter : UpperCaseAccented(Utf8ToCp1252(args))) {
    // A letter typed while a hotspot has the focus goes back to the
    // command line, as in the window.
    PressFocusKey(g, std::string(1, letter));
    g.Act([&g, letter] {
      InputKeyDown(g);
      g.d.Input.text += letter;
      InputKeyUp(g, Key::Other);
    });
  }
  g.Act([&g] {
    InputKeyDown(g);
    InputKeyUp(g, Key::Enter);
  });
}

void StepKey(Player& p, const std::string& args, const std::string& line) {
  // The program's own keys first, as the window hears them; then the keys
  // of the hotspots' focus and of the window's buttons.
  if (PressProgramKey(p.game, args)) return;
  if (PressFocusKey(p.game, args)) return;
  if (args == "Tab" || args == "Shift+Tab") return;  // the focused control's own Tab
  if (args == "Space") {
    Game& g = p.game;
    g.Act([&g] {
      InputKeyDown(g);
      g.d.Input.text += ' ';
      InputKeyUp(g, Key::Other);
    });
    return;
  }
  static const struct {
    const char* name;
    Key key;
  } kKeys[] = {{"F1", Key::F1},     {"F2", Key::F2},       {"F3", Key::F3},
               {"F4", Key::F4},     {"Up", Key::Up},       {"Down", Key::Down},
               {"Left", Key::Left}, {"Right", Key::Right}, {"Enter", Key::Enter}};
  for (const auto& k : kKeys)
    if (args == k.name) {
      Key key = k.key;
      p.game.Act([&p, key] {
        InputKeyDown(p.game);
        InputKeyUp(p.game, key);
      });
      return;
    }
  p.Unsupported(line);
}

// A pointer move, press and release at X, Y of a clickable surface.
void StepClick(Player& p, const std::string& args, const std::string& line) {
  std::istringstream in(args);
  std::string name;
  int x, y;
  Surface surface;
  if (!(in >> name >> x >> y)) return p.Unsupported(line);
  if (!SurfaceOfKeyword(name, surface)) {
    if (!ClickMapSurface(p, name, x, y)) p.Unsupported(line);
    return;
  }
  p.game.Act([&p, surface, x, y] {
    MouseMove(p.game, surface, x, y);
    MousePress(p.game, surface, x, y);
    MouseRelease(p.game, surface, x, y);
  });
}

void StepStart(Player& p, const std::string&, const std::string&) {
  p.game.Act([&p] { TelAberDblClick(p.game); });
}

// The picture F12 saves: the window at scale 1, its cut-away outline
// transparent.
void StepShot(Player& p, const std::string& args, const std::string& line) {
  if (args.empty() || !p.app) return p.Unsupported(line);
  p.app->window.Sync();
  if (!p.app->window.Screenshot().save(QString::fromStdString(args), "PNG"))
    p.Print("error: cannot write " + Utf8ToCp1252(args));
}

// The scale as a decimal: whole scales without a point, others to three
// places without trailing zeros.
std::string ScaleText(double scale) {
  std::string t = std::to_string(std::round(scale * 1000) / 1000);
  t.erase(t.find_last_not_of('0') + 1);
  if (t.back() == '.') t.pop_back();
  return t;
}

void StepWindow(Player& p, const std::string&, const std::string& line) {
  if (!p.app) return p.Unsupported(line);
  const MainWindow& w = p.app->window;
  const double dpr = w.Scale().dpr;
  p.Print("window: scale " + ScaleText(w.Scale().map.Scale()) + " size " +
          IntText(std::lround(w.width() * dpr)) + " " + IntText(std::lround(w.height() * dpr)) +
          " fullscreen " + (w.Fullscreen() ? "on" : "off"));
}

const StepEntry kPlayerSteps[] = {
    {"run", StepRun},           {"regs", StepRegs},   {"defs", StepDefs},
    {"vars", StepVars},         {"objs", StepObjs},   {"text", StepText},
    {"controls", StepControls}, {"pixel", StepPixel}, {"hotspots", StepHotspots},
    {"type", StepType},         {"key", StepKey},     {"start", StepStart},
    {"click", StepClick},       {"shot", StepShot},   {"window", StepWindow},
};

}  // namespace

// Every table of steps: the player's own, then each topic's.
const std::vector<StepTable>& StepTables() {
  static const std::vector<StepTable> tables = {kPlayerSteps,   MapSteps(), AudioSteps(),
                                                SessionSteps(), WebSteps(), OnlineSteps(),
                                                SpeechSteps()};
  return tables;
}

Player::Player(const std::string& folder, const std::string& name, bool typing, std::ostream& o,
               bool trace)
    : out(o), folder_(folder), name_(name), typing_(typing), trace_(trace) {
  if (folder_.empty() || folder_.back() != '/') folder_ += '/';
  StartProgram();
}

void Player::StartProgram() {
  // One program per folder, as the program itself: a second one says so
  // and ends.
  std::string busy;
  if (!HoldProgramFolder(lock_, folder_ + name_, busy)) {
    desktop.ShowError(busy, "");
    refused_ = ended_ = true;
    return;
  }
  game.typingPauses = typing_;
  // A walkthrough is recorded only where the game folder's settings ask
  // for it (`record = on`).
  game.record.onUnlessOff = false;
  // Transcripts must not depend on the locale of the machine that plays them.
  game.decimalSeparator = '.';
  AppServices replace;
  replace.desktop = &desktop;
  replace.timers = &timers;
  audio = std::make_unique<PlayerAudio>(game);
  replace.audio = audio.get();
  replace.speech = &speech;
  app = std::make_unique<GameApp>(game, replace);
  // On the offscreen platform the window is shown to no one, but showing it
  // lets focus and layout behave as in the program.
  if (QGuiApplication::platformName() == "offscreen") app->window.show();
  closeWatch_ = std::make_unique<CloseWatch>();
  app->window.installEventFilter(closeWatch_.get());
  if (trace_) {
    game.onRunStart = [this](const std::string& script) { Print("trace: run " + script); };
    game.onStatement = [this](const std::string& script, int line, const std::string& text) {
      Print("trace: " + script + ":" + IntText(line) + ": " + text);
    };
  }
  // Every request to the content server shows in the "net" step.
  game.http()->KeepLog(true);
  app->Start(folder_ + name_);
  // At the scale and in the mode of the player's choices, on the
  // platform's screen; left where it is, so that the place the exit saves
  // does not depend on that screen's size.
  ShowWindowAsChosen(game);
  if (watch_) app->Watch();
}

void Player::Watch() {
  watch_ = true;
  if (app && !ended_ && !app->watch()) app->Watch();
}

void Player::EndProgram() {
  if (ended_) return;
  ended_ = true;
  FormDestroy(game);
  // The exit save is done: an updater waiting for the folder may go on.
  lock_.Release();
  app.reset();
  audio.reset();
  closeWatch_.reset();
  // Whatever the ended program held goes with it; a fresh game, in the
  // place of the old one so that every step's `game` is the new one, waits
  // for the next start.
  std::destroy_at(&game);
  std::construct_at(&game);
}

void Player::Quit() {
  if (ended_) return;
  ExitButtonPress(game);
  ExitButtonRelease(game);
  EndProgram();
}

void Player::Restart() {
  Quit();
  ended_ = false;
  StartProgram();
}

Player::~Player() = default;

void Player::Print(const std::string& cp1252) { out << Cp1252ToUtf8(cp1252) << "\n"; }

void PlayerDesktop::ShowError(const std::string& text, const std::string& where) {
  p_.Print("error: " + Escaped(text));
  if (!where.empty()) p_.Print("at: " + Escaped(where));
}

void PlayerDesktop::Beep() { p_.audio->Note("beep"); }

void PlayerDesktop::Notice(const std::string& text) { p_.Print("notice: " + Escaped(text)); }

void PlayerDesktop::OpenDocument(const std::string& target, const std::string& params) {
  // The updater is named without the scratch folder, so that a transcript
  // reads the same on every machine.
  const bool handover = target == p_.game.s.programFolder + kUpdaterName;
  p_.Print("open: " + Escaped(handover ? std::string(kUpdaterName) : target) +
           (params.empty() ? "" : " " + Escaped(params)));
  if (handover && FileExists(target)) OpenWithSystem(target, params);
}

void Player::Step(const std::string& raw) {
  std::string line = raw;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (Trim(line).empty() || line[0] == '#') return;
  size_t blank = line.find(' ');
  std::string word = line.substr(0, blank);
  std::string args = blank == std::string::npos ? "" : line.substr(blank + 1);
  // Once the program has ended only its next start and a look at the
  // folder's files make sense.
  if (ended_ && word != "restart" && word != "file") {
    out << "error: the program has ended\n";
    return;
  }
  // The author's edits since the last step, in the order a player at the
  // keyboard would meet them.
  if (app && !ended_ && app->watch()) app->watch()->Check();
  for (const StepTable& table : StepTables())
    for (size_t i = 0; i < table.size; ++i)
      if (word == table.entries[i].word) {
        table.entries[i].handler(*this, args, line);
        if (!ended_ && closeWatch_ && closeWatch_->closed) EndProgram();
        out.flush();
        return;
      }
  Unsupported(line);
}

int Player::Play(std::istream& in) {
  std::string line;
  while (std::getline(in, line)) Step(line);
  // A walkthrough ends as the program does.
  Quit();
  out.flush();
  return refused_ ? 1 : 0;
}

}  // namespace kv
