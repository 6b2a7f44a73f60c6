// The lint of scripts and command tables: the lines are read with the
// executor's grammar (labels, comments, quoted text over several lines,
// command words and their arguments) and each argument is checked as its
// command would use it.
#include <algorithm>
#include <map>

#include "engine/executor.h"
#include "engine/session.h"
#include "tools/kvtool/lint_game.h"
#include "tools/kvtool/lint_words.h"
#include "world/links.h"
#include "world/parser.h"
#include "world/web_address.h"

namespace kv {

namespace {

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

size_t EditDistance(const std::string& a, const std::string& b) {
  std::vector<size_t> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    size_t diagonal = row[0];
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// "reg=5,1" is the word "reg=" with its blank forgotten.
std::string WordBeforeMissingBlank(const std::string& word) {
  std::string best;
  for (const CommandSyntax& c : CommandWords()) {
    const std::string known = c.word;
    if (known.size() < word.size() && StartsWith(word, known) && !IsLetter(word[known.size()]) &&
        known.size() > best.size())
      best = known;
  }
  return best;
}

// Splits the rest of a command line into its arguments as the executor
// does: "msg+" and "msg=" take it whole, every other word up to nine pieces
// between commas.
GameLintArgs SplitArguments(const std::string& word, std::string rest) {
  GameLintArgs args;
  if (word == "msg+" || word == "msg=") {
    args[0] = rest;
    return args;
  }
  for (size_t i = 0; i < args.size() && !rest.empty(); ++i) {
    size_t comma = rest.find(',');
    if (comma == std::string::npos) {
      args[i] = rest;
      rest.clear();
    } else {
      args[i] = rest.substr(0, comma);
      rest.erase(0, comma + 1);
    }
  }
  return args;
}

// An argument that a register gives at run time is not known here.
bool FromRegister(const std::string& arg) { return !arg.empty() && arg[0] == '#'; }

bool IsTableWord(const std::string& word) {
  return word == "scriptcmd=" || word == "scpcmd=" || word == "defcom=";
}

}  // namespace

std::string NearestCommandWord(const std::string& word) {
  // Case counts for the executor, but a word in the wrong case is still the
  // word meant: compare without case first, then with it.
  std::string best;
  size_t bestLower = SIZE_MAX, bestExact = SIZE_MAX;
  for (const CommandSyntax& c : CommandWords()) {
    size_t lower = EditDistance(Lower(word), Lower(c.word));
    size_t exact = EditDistance(word, c.word);
    if (lower < bestLower || (lower == bestLower && exact < bestExact)) {
      best = c.word;
      bestLower = lower;
      bestExact = exact;
    }
  }
  return best;
}

void GameLint::FindCommandTables() {
  // Scripts may name other command tables; those files are tables, not
  // scripts, and are read as such.
  for (const auto& [file, lines] : texts_) {
    if (!EndsWith(file, ".scx")) continue;
    for (size_t i = 0; i < lines.size(); ++i) {
      std::string line = Trim(lines[i]);
      if (StartsWith(line, "|")) line = Trim(std::string_view(line).substr(1));
      size_t blank = line.find(' ');
      const std::string word = line.substr(0, blank);
      if (!IsTableWord(word)) continue;
      GameLintArgs args =
          SplitArguments(word, blank == std::string::npos ? "" : line.substr(blank + 1));
      if (FromRegister(args[0]) || (args[0].empty() && word != "defcom=")) continue;
      tables_.emplace(args[0], std::make_pair(file, static_cast<int>(i) + 1));
    }
  }
}

void GameLint::CheckScript(const std::string& file) {
  const Lines& lines = *Text(file);
  const int n = static_cast<int>(lines.size());
  labels_.clear();
  for (const std::string& l : lines) {
    std::string t = Trim(l);
    if (StartsWith(t, ":")) labels_.insert(t.substr(1));
  }
  for (int i = 0; i < n; ++i) {
    const Place at{file, i + 1};
    std::string line = Trim(lines[i]);
    if (line.empty() || line[0] == ':' || line[0] == '/' || line[0] == ';') continue;
    if (line[0] == '|') {
      line = Trim(std::string_view(line).substr(1));
      if (line.empty()) continue;
    }
    CheckScpAddresses(line, at);
    if (line[0] == '\'') {
      // Quoted text runs on over the following lines up to its closing quote.
      std::string text = line.substr(1);
      while (text.find('\'') == std::string::npos && i < n - 1) {
        const std::string next = Trim(lines[++i]);
        CheckScpAddresses(next, {file, i + 1});
        text += " " + next;
      }
      CheckLinkWords(text.substr(0, text.find('\'')), at);
      continue;
    }
    size_t blank = line.find(' ');
    const std::string word = line.substr(0, blank);
    const GameLintArgs args =
        SplitArguments(word, blank == std::string::npos ? "" : line.substr(blank + 1));
    CheckCommand(word, args, at);
    if (word == "regtxt=" || word == "regtxt+") {
      // The text runs on like quoted text; its lines are no statements.
      std::string cur = args[1];
      if (StartsWith(cur, "'")) cur.erase(0, 1);
      cur = Trim(cur);
      while (cur.find('\'') == std::string::npos && i < n - 1) {
        cur = Trim(lines[++i]);
        CheckScpAddresses(cur, {file, i + 1});
        CheckLinkWords(cur.substr(0, cur.find('\'')), {file, i + 1});
      }
    }
  }
}

void GameLint::CheckCommand(const std::string& word, const GameLintArgs& args, const Place& at) {
  const CommandSyntax* syntax = FindCommandSyntax(word);
  if (!syntax) {
    const std::string prefix = WordBeforeMissingBlank(word);
    Error(at.file, at.line,
          "unknown command word " + Quoted(word) +
              (prefix.empty() ? " (nearest known word: " + Quoted(NearestCommandWord(word)) + ")"
                              : " (a blank missing after " + Quoted(prefix) + "?)"));
    return;
  }
  const std::string kinds = syntax->args;
  if (kinds == "*") return CheckSpecial(word, args, at);
  for (size_t k = 0; k < kinds.size() && k < args.size(); ++k) {
    if (kinds[k] != 'K') {
      CheckArgument(kinds[k], static_cast<int>(k) + 1, word, args, at);
      continue;
    }
    // A condition: the rest of the line is a command of its own.
    const std::string& next = args[k];
    if (next.empty() || FromRegister(next)) return;
    GameLintArgs rest;
    for (size_t j = k + 1; j < args.size(); ++j) rest[j - k - 1] = args[j];
    return CheckCommand(next, rest, at);
  }
}

void GameLint::CheckSpecial(const std::string& word, const GameLintArgs& args, const Place& at) {
  auto check = [&](char kind, int n) { CheckArgument(kind, n, word, args, at); };
  const std::string& first = args[0];
  if (word == "gosub") {
    // No alias and no link parameters here: the name is looked up as written.
    if (first.empty() || FromRegister(first)) return;
    if (first[0] == ':') {
      if (!labels_.count(first.substr(1)))
        Error(at.file, at.line, "no label " + Quoted(first) + " in this script");
    } else if (!Exists(first + ".scx")) {
      Error(at.file, at.line, Missing("script", first) + " (gosub finds no " + first + ".scx)");
    }
  } else if (word == "reset") {
    if (first == "objs") check('o', 2);
  } else if (word == "display" || word == "display=") {
    if (IsPictureName(first)) {
      check('p', 1);
    } else {
      check('x', 1);
      check('c', 6);
    }
  } else if (word == "showobj=") {
    // The title drawn on the picture screen takes its colour from argument 9.
    if (args[1] == "tit" && args[2] == "tel") check('C', 9);
  } else if (word == "defpainel=") {
    // Definitions line 14 names the picture taken as already shown.
    if (first != panelShown_) check('p', 1);
    if (args[1] != "on") check('n', 2);
    check('n', 3);
    check('n', 4);
    check('n', 6);
    check('c', 7);
  } else if (word == "hud=" || word == "masktel=") {
    if (Contains(first, ".bmp")) check('p', 1);
  } else if (word == "chuva=") {
    if (Contains(first, ".bmp"))
      check('p', 1);
    else if (first == "mask" && Contains(args[1], ".bmp"))
      check('p', 2);
  }
}

void GameLint::CheckArgument(char kind, int n, const std::string& word, const GameLintArgs& args,
                             const Place& at) {
  const std::string& a = args[n - 1];
  if (FromRegister(a)) return;
  const std::string which = "argument " + IntText(n) + " of " + Quoted(word);
  int v = 0;
  switch (kind) {
    case 'N':
    case 'n':
      if ((kind == 'N' || !a.empty()) && !TryParseInt(a, v))
        Error(at.file, at.line, which + " is no whole number: " + Quoted(a));
      break;
    case 'R':
    case 'r':
      if (!TryParseInt(a, v)) {
        if (kind == 'R') Error(at.file, at.line, which + " is no register number: " + Quoted(a));
      } else if (v < 0 || v >= registers_) {
        Error(at.file, at.line,
              which + ": register " + IntText(v) + " is outside the register table (0 to " +
                  IntText(registers_ - 1) + ")");
      }
      break;
    case 'C':
    case 'c':
      if ((kind == 'C' || !a.empty()) && !IsColourText(a))
        Error(at.file, at.line,
              which +
                  " is no colour text (six hexadecimal digits, red "
                  "first): " +
                  Quoted(a));
      break;
    case 'L':
      if (!labels_.count(a))
        Error(at.file, at.line, "no label " + Quoted(":" + a) + " in this script");
      break;
    case 's':
      CheckScriptName(a, word, at);
      break;
    case 't':
      CheckTarget(a, at);
      break;
    case 'P':
      CheckFile(a, "picture", at);
      break;
    case 'p':
      if (!a.empty()) CheckFile(a, "picture", at);
      break;
    case 'i':
      if (IsPictureName(a)) CheckFile(a, "picture", at);
      break;
    case 'w':
      // A sound name counts with its first 79 characters only.
      if (!a.empty()) CheckFile(a.substr(0, 79), "sound", at);
      break;
    case 'M':
      CheckFile(a, "music file", at);
      break;
    case 'o':
      if (!a.empty() && a != "todos") CheckFile(a + ".obj", "object file", at);
      break;
    case 'b':
    case 'B':
      if ((kind == 'B' || !a.empty()) && !Exists(a + ".scx"))
        Error(at.file, at.line, Missing("command table", a + ".scx"));
      break;
    case 'x':
      CheckLinkWords(a, at);
      break;
    default:
      break;
  }
}

void GameLint::CheckScriptName(const std::string& name, const std::string& named, const Place& at) {
  if (name.empty() || FromRegister(name)) return;
  const std::string script = name.substr(0, name.find('&'));
  // Aliases stand for exits and variables that only play gives values.
  if (StartsWith(script, "@") || script == "xvlt" || script == "pagpix") return;
  if (!Exists(script + ".scx"))
    Error(at.file, at.line, Missing("script", script) + " (named by " + named + ")");
}

void GameLint::CheckTarget(const std::string& target, const Place& at) {
  if (target == "picFmap" || IsWebAddress(target)) return;
  const char* rule =
      ": only addresses that begin with \"http://\" or \"https://\" open in "
      "the browser";
  // The program opens a real web address only; a target that merely names
  // one opens nothing, and another scheme runs as a script.
  if (NamesWebAddress(target)) {
    Error(at.file, at.line, "link target " + Quoted(target) + " opens nothing" + rule);
    return;
  }
  if (Contains(target, "://")) {
    Error(at.file, at.line, "link target " + Quoted(target) + " runs as a script" + rule);
    return;
  }
  CheckScriptName(target, "a link", at);
}

void GameLint::CheckFile(const std::string& name, const char* what, const Place& at) {
  if (FromRegister(name)) return;
  if (name.empty())
    Error(at.file, at.line, std::string("no ") + what + " is named");
  else if (!Exists(name))
    Error(at.file, at.line, Missing(what, name));
}

void GameLint::CheckLinkWords(const std::string& text, const Place& at) {
  // The words of a text box: "@label|target|" is a link; other words run up
  // to a blank, so a link starts only where a word does.
  const size_t n = text.size();
  size_t i = 0;
  while (i < n) {
    if (text[i] == '@' && text.find('|', i) != std::string::npos) {
      size_t bar1 = text.find('|', i);
      size_t bar2 = text.find('|', bar1 + 1);
      if (bar2 == std::string::npos) {
        i = bar1 + 1;
        continue;
      }
      CheckTarget(text.substr(bar1 + 1, bar2 - bar1 - 1), at);
      i = bar2 + 1;
      continue;
    }
    while (i < n && text[i] == kSection) ++i;
    size_t blank = text.find(' ', i);
    i = blank == std::string::npos ? n : blank + 1;
  }
}

void GameLint::CheckScpAddresses(const std::string& line, const Place& at) {
  // Links of the web page: <a href=Scp=NAME>.
  for (size_t at0 = line.find("Scp="); at0 != std::string::npos; at0 = line.find("Scp=", at0 + 4)) {
    size_t b = at0 + 4;
    size_t e = line.find_first_of(" >\"'<\t", b);
    const std::string name = line.substr(b, e == std::string::npos ? std::string::npos : e - b);
    if (!Contains(name, ".htm")) CheckScriptName(name, "a link", at);
  }
}

void GameLint::CheckCommandTable(const std::string& table) {
  const std::string file = table + ".scx";
  const Lines& lines = *Text(file);
  std::map<std::string, int> first;  // phrase -> line it first appears on
  for (size_t i = 0; i < lines.size(); ++i) {
    const Place at{file, static_cast<int>(i) + 1};
    const std::string trimmed = Trim(lines[i]);
    size_t bar = lines[i].find('|');
    // A line without a phrase is never matched: blank lines and notes for
    // the author are harmless.
    if (trimmed.empty() || (bar == std::string::npos && (trimmed[0] == '/' || trimmed[0] == ';')))
      continue;
    if (bar == std::string::npos) {
      Warning(file, at.line, "no \"|\" on the line: its phrase is empty and never matches");
      continue;
    }
    const std::string phrase = Trim(std::string_view(lines[i]).substr(0, bar));
    const std::string script = Trim(std::string_view(lines[i]).substr(bar + 1));
    if (phrase.empty()) {
      Warning(file, at.line, "the phrase is empty: it never matches");
    } else {
      const std::string typed = UpperCaseAccented(phrase);
      if (typed != phrase)
        Warning(file, at.line,
                "phrase " + Quoted(phrase) + " never matches: typed commands come in upper case (" +
                    Quoted(typed) + ")");
      auto [it, isNew] = first.emplace(phrase, at.line);
      if (!isNew)
        Warning(file, at.line,
                "phrase " + Quoted(phrase) + " repeats line " + IntText(it->second) +
                    ": only the first one is used");
    }
    if (script.empty())
      Error(file, at.line, "the phrase names no script");
    else
      CheckScriptName(script, "the command table", at);
  }
}

}  // namespace kv
