// The lint of scripts and command tables: the lines are read with the
// executor's grammar (labels, comments, quoted text over several lines,
// command words and their arguments) and each argument is checked as its
// command would use it.
#include <algorithm>
#include <map>

#include "engine/executor.h"
#include "engine/session.h"
#include "world/lint_game.h"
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
std::string WordBeforeMissingBlank(const std::string& word, const Dispatch& words) {
  std::string best;
  for (const Command* c : words.Rows()) {
    const std::string known = c->word;
    if (known.size() < word.size() && StartsWith(word, known) && !IsLetter(word[known.size()]) &&
        known.size() > best.size())
      best = known;
  }
  return best;
}

// Splits the rest of a command line into its arguments as the executor
// does: a word that takes its line whole gets it as one argument, every
// other word up to nine pieces between commas.
GameLintArgs SplitArguments(const Command* row, std::string rest) {
  GameLintArgs args;
  if (row && row->shape.TakesLine()) {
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

// The argument (0-based) of a word that runs on over the next lines; -1
// when it has none.
int RunOnArgument(const Command* row) {
  if (!row) return -1;
  const std::vector<Arg>& args = row->shape.forms().front().args;
  for (size_t k = 0; k < args.size(); ++k)
    if (args[k].kind == Arg::Kind::RunOnText) return static_cast<int>(k);
  return -1;
}

// The command table a word names in its first argument, if it names one.
const Arg* TableArgument(const Command* row) {
  if (!row) return nullptr;
  const std::vector<Arg>& args = row->shape.forms().front().args;
  return !args.empty() && args[0].kind == Arg::Kind::CommandTable ? &args[0] : nullptr;
}

}  // namespace

std::string NearestCommandWord(const std::string& word, const Dispatch& words) {
  // Case counts for the executor, but a word in the wrong case is still the
  // word meant: compare without case first, then with it.
  std::string best;
  size_t bestLower = SIZE_MAX, bestExact = SIZE_MAX;
  for (const Command* c : words.Rows()) {
    size_t lower = EditDistance(Lower(word), Lower(c->word));
    size_t exact = EditDistance(word, c->word);
    if (lower < bestLower || (lower == bestLower && exact < bestExact)) {
      best = c->word;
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
      const Command* row = words_.Row(line.substr(0, blank));
      const Arg* table = TableArgument(row);
      if (!table) continue;
      GameLintArgs args =
          SplitArguments(row, blank == std::string::npos ? "" : line.substr(blank + 1));
      // An empty name names ".scx" only where the name must be given.
      if (FromRegister(args[0]) || (args[0].empty() && table->need != Arg::Need::Required))
        continue;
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
    const Command* row = words_.Row(word);
    const GameLintArgs args =
        SplitArguments(row, blank == std::string::npos ? "" : line.substr(blank + 1));
    CheckCommand(word, args, at);
    if (const int k = RunOnArgument(row); k >= 0) {
      // The text runs on like quoted text; its lines are no statements.
      std::string cur = args[k];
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
  const Command* row = words_.Row(word);
  if (!row) {
    const std::string prefix = WordBeforeMissingBlank(word, words_);
    Error(at.file, at.line,
          "unknown command word " + Quoted(word) +
              (prefix.empty()
                   ? " (nearest known word: " + Quoted(NearestCommandWord(word, words_)) + ")"
                   : " (a blank missing after " + Quoted(prefix) + "?)"));
    return;
  }
  std::vector<std::string_view> written(args.begin(), args.end());
  // A word of several forms is checked by the one its arguments select.
  const Form* form = row->shape.Select(written);
  if (!form) return;
  for (size_t k = 0; k < form->args.size() && k < args.size(); ++k) {
    const Arg& arg = form->args[k];
    if (arg.kind != Arg::Kind::Command) {
      CheckArgument(arg, static_cast<int>(k) + 1, word, args, at);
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

void GameLint::CheckSubroutine(const std::string& target, const Place& at) {
  // No alias and no link parameters here: the name is looked up as written.
  if (target.empty() || FromRegister(target)) return;
  if (target[0] == ':') {
    if (!labels_.count(target.substr(1)))
      Error(at.file, at.line, "no label " + Quoted(target) + " in this script");
  } else if (!Exists(target + ".scx")) {
    Error(at.file, at.line, Missing("script", target) + " (gosub finds no " + target + ".scx)");
  }
}

void GameLint::CheckArgument(const Arg& arg, int n, const std::string& word,
                             const GameLintArgs& args, const Place& at) {
  const std::string& a = args[n - 1];
  if (FromRegister(a) || arg.IsWord(a)) return;
  const std::string which = "argument " + IntText(n) + " of " + Quoted(word);
  // Only an argument that must be there is checked when it is empty; one
  // that the command reads leniently is not checked at all.
  const bool given = !a.empty() || arg.need == Arg::Need::Required;
  const bool strict = arg.need != Arg::Need::Lenient;
  int v = 0;
  switch (arg.kind) {
    case Arg::Kind::Number:
      if (strict && given && !TryParseInt(a, v))
        Error(at.file, at.line, which + " is no whole number: " + Quoted(a));
      break;
    case Arg::Kind::Register:
      // A register that is no number at all is register 0 unless it must be one.
      if (arg.need == Arg::Need::Lenient) break;
      if (!TryParseInt(a, v)) {
        if (arg.need == Arg::Need::Required)
          Error(at.file, at.line, which + " is no register number: " + Quoted(a));
      } else if (v < 0 || v >= registers_) {
        Error(at.file, at.line,
              which + ": register " + IntText(v) + " is outside the register table (0 to " +
                  IntText(registers_ - 1) + ")");
      }
      break;
    case Arg::Kind::Colour:
      if (strict && given && !IsColourText(a))
        Error(at.file, at.line,
              which + " is no colour text (six hexadecimal digits, red first): " + Quoted(a));
      break;
    case Arg::Kind::Label:
      if (given && !labels_.count(a))
        Error(at.file, at.line, "no label " + Quoted(":" + a) + " in this script");
      break;
    case Arg::Kind::Script:
      CheckScriptName(a, word, at);
      break;
    case Arg::Kind::Subroutine:
      CheckSubroutine(a, at);
      break;
    case Arg::Kind::LinkTarget:
      CheckTarget(a, at);
      break;
    case Arg::Kind::LinkText:
    case Arg::Kind::RunOnText:
      CheckLinkWords(a, at);
      break;
    case Arg::Kind::Picture:
      if (given) CheckFile(a, "picture", at);
      break;
    case Arg::Kind::PictureOrText:
      if (IsPictureName(a)) CheckFile(a, "picture", at);
      break;
    case Arg::Kind::BmpPicture:
      if (Contains(a, ".bmp")) CheckFile(a, "picture", at);
      break;
    case Arg::Kind::PanelPicture:
      // Definitions line 14 names the picture taken as already shown.
      if (!a.empty() && a != panelShown_) CheckFile(a, "picture", at);
      break;
    case Arg::Kind::Sound:
      // A sound name counts with its first 79 characters only.
      if (!a.empty()) CheckFile(a.substr(0, 79), "sound", at);
      break;
    case Arg::Kind::Music:
      CheckFile(a, "music file", at);
      break;
    case Arg::Kind::ObjectFile:
      if (!a.empty() && a != "todos") CheckFile(a + ".obj", "object file", at);
      break;
    case Arg::Kind::CommandTable:
      if (given && !Exists(a + ".scx"))
        Error(at.file, at.line, Missing("command table", a + ".scx"));
      break;
    case Arg::Kind::Text:
    case Arg::Kind::Line:
    case Arg::Kind::Keyword:
    case Arg::Kind::Decimal:
    case Arg::Kind::File:
    case Arg::Kind::Command:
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
