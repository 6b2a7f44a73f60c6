// What the game says aloud, its keys, and the plain text of what is said.
#include "world/speech.h"

#include <algorithm>
#include <cctype>

#include "engine/executor.h"
#include "engine/settings.h"
#include "world/game.h"
#include "world/program_keys.h"

namespace kv {

namespace {

// The part of a message area's text that is new since the last action: all
// of it when it was written afresh (or changed other than by growing).
std::string NewPart(const std::string& now, const std::string& heard, bool rewritten) {
  if (rewritten || now.compare(0, heard.size(), heard) != 0) return now;
  return now.substr(heard.size());
}

struct Piece {
  int top, left;
  std::string text;
};

// Window coordinates of a point of a control's content: the canvas counts
// from its top as if it were not scrolled, so the order does not change as
// it scrolls.
QPoint ContentPos(const Display& d, const Control& c) {
  QPoint at = d.WindowPos(c);
  for (const Control* p = c.parent; p; p = p->parent)
    if (p->kind == ControlKind::ScrollBox) at += QPoint(p->hScroll, p->vScroll);
  return at;
}

void Say(Game& g, const std::string& text) {
  g.speech()->Stop();
  g.speech()->Say(text, g.shell.settings.speechRate);
}

void ToggleSpeech(Game& g) {
  Settings& st = g.shell.settings;
  st.speech = !st.speech;
  if (st.speech) {
    Say(g, "Voz ligada");
  } else {
    Say(g, "Voz desligada");
  }
  SavePlayerChoice(g.shell.settingsFiles, "speech", st.speech ? "on" : "off");
}

void SayLastAgain(Game& g) {
  if (g.shell.settings.speech && !g.spoken.last.empty()) Say(g, g.spoken.last);
}

void StopSpeaking(Game& g) {
  if (g.shell.settings.speech) g.speech()->Stop();
}

const ProgramKey kSpeechKeys[] = {
    {"F9", ToggleSpeech},
    {"F10", SayLastAgain},
    {"Escape", StopSpeaking},
};

bool IsBreak(char ch) { return ch == '\r' || ch == '\n' || ch == kSection; }

}  // namespace

void RegisterSpeechKeys(ProgramKeys& keys) { keys.Register(kSpeechKeys); }

void NoteAreasRewritten(Game& g) { g.spoken.rewritten = true; }

void NoteTextBox(Game& g, Surface surface, int x, int y, std::string text) {
  g.spoken.boxes.push_back({surface, y, x, std::move(text)});
}

void NotePageShown(Game& g) { g.spoken.page = PagePlainText(g.web.lines); }

void NoteTypedCommand(Game& g, const std::string& command) {
  if (g.shell.settings.speechInput) g.spoken.typed = command;
}

void SayNow(Game& g, const std::string& text) {
  if (g.shell.settings.speech && !text.empty()) Say(g, SpokenForm(text));
}

void SayNewText(Game& g) {
  SpeechState& sp = g.spoken;
  Display& d = g.d;
  std::vector<Piece> pieces;
  auto add = [&](const Control& c, int top, int left, const std::string& text) {
    if (text.empty() || !d.Shown(c)) return;
    const QPoint at = ContentPos(d, c);
    pieces.push_back({at.y() + top, at.x() + left, text});
  };
  // Only what changed is looked at: an action that wrote nothing (a
  // pointer move) costs two comparisons.
  if (sp.rewritten || d.Msg.text != sp.heardMsg) {
    add(d.Msg, 0, 0, NewPart(d.Msg.text, sp.heardMsg, sp.rewritten));
    sp.heardMsg = d.Msg.text;
  }
  if (sp.rewritten || d.MsgMd0.text != sp.heardPage) {
    add(d.MsgMd0, 0, 0, NewPart(d.MsgMd0.text, sp.heardPage, sp.rewritten));
    sp.heardPage = d.MsgMd0.text;
  }
  for (const SpeechState::Box& b : sp.boxes) add(ControlOf(d, b.surface), b.top, b.left, b.text);
  add(d.WebB, 0, 0, sp.page);
  sp.rewritten = false;
  sp.boxes.clear();
  sp.page.clear();
  std::string typed;
  typed.swap(sp.typed);
  if (pieces.empty() && typed.empty()) return;

  // Reading order: top to bottom, then left to right, over the whole window.
  std::stable_sort(pieces.begin(), pieces.end(), [](const Piece& a, const Piece& b) {
    return a.top != b.top ? a.top < b.top : a.left < b.left;
  });
  std::string all;
  for (const Piece& p : pieces) all += p.text + "\n";
  all = SpokenForm(all);
  if (!all.empty()) sp.last = all;
  if (!typed.empty()) all = all.empty() ? typed : typed + "\n" + all;
  if (g.shell.settings.speech && !all.empty()) Say(g, all);
}

std::string SpokenForm(const std::string& text) {
  std::string out;
  size_t i = 0;
  const size_t n = text.size();
  while (i < n) {
    size_t end = i;
    while (end < n && !IsBreak(text[end])) ++end;
    std::string line = Trim(text.substr(i, end - i));
    std::replace(line.begin(), line.end(), '~', ' ');
    if (!line.empty()) {
      if (!out.empty()) out += '\n';
      out += line;
    }
    i = end + 1;
  }
  return out;
}

namespace {

// Tags after which the page starts a new line.
bool BreaksLine(const std::string& tag) {
  static const char* const kBlocks[] = {"br", "p",  "div", "h1", "h2", "h3",    "h4",         "h5",
                                        "h6", "li", "ul",  "ol", "tr", "table", "blockquote", "hr"};
  for (const char* b : kBlocks)
    if (tag == b) return true;
  return false;
}

// A character entity ("&nbsp;", "&amp;", "&#233;" ...) at `at`: what it
// stands for, and its length; 0 when there is none.
size_t Entity(const std::string& html, size_t at, std::string& out) {
  const size_t semi = html.find(';', at);
  if (semi == std::string::npos || semi - at > 10) return 0;
  const std::string name = html.substr(at + 1, semi - at - 1);
  static const struct {
    const char* name;
    const char* text;
  } kNamed[] = {{"nbsp", " "},  {"amp", "&"},  {"lt", "<"},       {"gt", ">"},
                {"quot", "\""}, {"apos", "'"}, {"mdash", "\x97"}, {"ndash", "\x96"}};
  for (const auto& e : kNamed)
    if (name == e.name) {
      out = e.text;
      return semi - at + 1;
    }
  int code = 0;
  if (name.size() > 1 && name[0] == '#' && TryParseInt(name.substr(1), code) && code > 0 &&
      code < 256) {
    out = std::string(1, static_cast<char>(code));
    return semi - at + 1;
  }
  return 0;
}

}  // namespace

std::string PagePlainText(const Lines& html) {
  // The page's lines are one text: a line of the list is no line of the
  // page.
  std::string page;
  for (const std::string& l : html) page += l + " ";
  std::string out;
  bool skipping = false;  // inside the head, a script or a style
  size_t i = 0;
  while (i < page.size()) {
    const char ch = page[i];
    if (ch == '<') {
      const size_t close = page.find('>', i);
      if (close == std::string::npos) break;
      std::string tag = page.substr(i + 1, close - i - 1);
      const bool ending = !tag.empty() && tag[0] == '/';
      if (ending) tag.erase(0, 1);
      tag = tag.substr(0, tag.find_first_of(" \t\r\n/"));
      for (char& c : tag) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      if (tag == "head" || tag == "script" || tag == "style" || tag == "title") skipping = !ending;
      if (BreaksLine(tag)) out += '\n';
      i = close + 1;
      continue;
    }
    if (skipping) {
      ++i;
      continue;
    }
    std::string entity;
    if (ch == '&') {
      if (const size_t len = Entity(page, i, entity)) {
        out += entity;
        i += len;
        continue;
      }
    }
    out += ch;
    ++i;
  }
  // Blanks of the source collapse as the page shows them.
  std::string collapsed;
  for (char c : out) {
    if (c == ' ' || c == '\t') {
      if (!collapsed.empty() && collapsed.back() != ' ' && collapsed.back() != '\n')
        collapsed += ' ';
      continue;
    }
    collapsed += c;
  }
  return SpokenForm(collapsed);
}

}  // namespace kv
