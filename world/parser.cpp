#include "world/parser.h"

#include "engine/session.h"
#include "world/game.h"
#include "world/history.h"
#include "world/session_record.h"
#include "world/text.h"
#include "world/undo.h"

namespace kv {

std::string UpperCaseAccented(const std::string& text) {
  // In Windows-1252 the fourteen accented letters sit 0x20 above their
  // capitals, as a to z do.
  static const std::string kAccented = "\xE7\xE0\xE1\xE2\xE3\xE9\xEA\xED\xF3\xF4\xF5\xFA\xFC\xF1";
  std::string out = text;
  for (char& c : out)
    if ((c >= 'a' && c <= 'z') || kAccented.find(c) != std::string::npos)
      c = static_cast<char>(c - 0x20);
  return out;
}

void FullTextPageEvent(Game& g) {
  if (g.d.Shown(g.d.Input)) g.d.focus = "Input";
}

namespace {
void RunIfSet(Game& g, const std::string& script) {
  if (!script.empty()) g.RunScript(script);
}
}  // namespace

void SubmitCommand(Game& g) {
  GameSession& s = g.s;
  Display& d = g.d;
  const ScreenMode mode = s.mode;
  // A line of nothing but blanks counts as empty: looking it up would match
  // the command table's lines that have no phrase.
  const std::string line = Trim(d.Input.text);
  // Whatever the command gives (a run, an answer) is new text, even the
  // same text again.
  NoteAreasRewritten(g);
  if (line.empty()) {
    if (mode == ScreenMode::FullText) d.MsgMd0.text.clear();
    RunIfSet(g, s.posic);
    return;
  }

  const std::string command = UpperCaseAccented(line);
  s.lastCommand = command;
  NoteTypedCommand(g, command);
  RememberCommand(g, command);
  size_t blank1 = command.find(' ');
  size_t blank2 = blank1 == std::string::npos ? blank1 : command.find(' ', blank1 + 1);
  s.firstWord = command.substr(0, blank1);
  s.secondWord =
      blank1 == std::string::npos
          ? std::string()
          : command.substr(blank1 + 1,
                           blank2 == std::string::npos ? std::string::npos : blank2 - blank1 - 1);

  const std::string script = g.FindCommandScript(command);
  d.Input.text.clear();

  if (mode == ScreenMode::FullText) {
    d.MsgMd0.text.clear();
    if (!script.empty()) return g.RunScript(script);
    const std::string suggestions = g.SuggestCommands(s.firstWord, s.secondWord);
    if (!suggestions.empty())
      Typewrite(g, s.Def(def::SuggestHeading) + "\r\n\r\n" + suggestions);
    else
      Typewrite(g, s.Def(def::Unknown));
    return;
  }
  if (!script.empty()) return g.RunScript(script);
  if (mode == ScreenMode::Picture)
    d.Msg.text = s.Def(def::Unknown);
  else if (mode == ScreenMode::WebPage)
    RunIfSet(g, s.Def(def::ErrorScript));
}

void InputKeyDown(Game& g) {
  g.PlaySoundFile("clk3.wav");
  FullTextPageEvent(g);
}

void InputKeyUp(Game& g, Key key) {
  GameSession& s = g.s;
  Display& d = g.d;
  // A key that does something is a player's action, and a line of the
  // session record; F3 only fills the line, whose submission is recorded.
  auto act = [&](const std::string& recorded) {
    BeginPlayerAction(g);
    RecordLine(g, recorded);
  };
  auto submitLine = [&](const char* name, int line) {
    act(std::string("key ") + name);
    d.Input.text = s.Def(line);
    SubmitCommand(g);
  };
  auto takeExit = [&](const char* name, Direction dir) {
    if (s.exits[dir].empty()) return;
    act(std::string("key ") + name);
    d.Input.text.clear();
    g.RunScript(s.exits[dir]);
  };
  switch (key) {
    case Key::F1:
      submitLine("F1", def::KeyF1);
      break;
    case Key::F2:
      submitLine("F2", def::KeyF2);
      break;
    case Key::F4:
      submitLine("F4", def::KeyF4);
      break;
    case Key::F3:
      if (!s.lastCommand.empty()) d.Input.text = s.lastCommand;
      break;
    case Key::Up:
      takeExit("Up", kNorte);
      break;
    case Key::Down:
      takeExit("Down", kSul);
      break;
    case Key::Right:
      takeExit("Right", kLeste);
      break;
    case Key::Left:
      takeExit("Left", kOeste);
      break;
    case Key::Enter: {
      const std::string line = Trim(d.Input.text);
      act(line.empty() ? "key Enter" : "type " + line);
      SubmitCommand(g);
      break;
    }
    case Key::Other:
      break;
  }
  FullTextPageEvent(g);
}

}  // namespace kv
