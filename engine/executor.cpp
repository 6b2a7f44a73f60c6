#include "engine/executor.h"

#include "engine/engine.h"
#include "engine/errors.h"

namespace kv {

std::string_view Engine::ControlCodeText(char code) const {
  switch (code) {
    case kSection:
      switch (s.mode) {
        case ScreenMode::FullText:
        case ScreenMode::Picture:
          return "\r\n";
        case ScreenMode::Canvas:
          return "\xA7";  // left for the canvas's text drawing
        case ScreenMode::WebPage:
        case ScreenMode::NoPage:
          break;
      }
      return {};  // dropped where no page of plain text takes it
    case '~':
      return " ";
    case '^':
      return ",";
  }
  return {};
}

std::string Engine::ConvertControlCode(char code, const std::string& text) const {
  const bool isCode = code == kSection || code == '~' || code == '^';
  if (!isCode || text.find(code) == std::string::npos) return text;
  const std::string_view with = ControlCodeText(code);
  if (with.size() == 1 && with[0] == code) return text;
  std::string out;
  out.reserve(text.size() + 8);
  for (char c : text) {
    if (c == code)
      out += with;
    else
      out += c;
  }
  return out;
}

std::string Engine::ConvertControlCodes(const std::string& text) const {
  std::string out = ConvertControlCode(kSection, text);
  out = ConvertControlCode('~', out);
  return ConvertControlCode('^', out);
}

std::string SplitLinkParameters(const std::string& name, std::string& prm, std::string& prx,
                                std::string& pry) {
  size_t amp = name.find('&');
  if (amp == std::string::npos) return name;
  std::string tail = name.substr(amp);
  auto take = [&tail](const char* key, std::string& into) {
    size_t k = tail.find(key);
    if (k == std::string::npos) return;
    size_t b = k + 5;  // every key is five characters long
    size_t e = tail.find('&', b);
    into = tail.substr(b, e == std::string::npos ? std::string::npos : e - b);
  };
  take("&Prm=", prm);
  take("&Prx=", prx);
  take("&Pry=", pry);
  return name.substr(0, amp);
}

std::string StatementExecutor::NextArgument(bool wholeLine, std::string& rest) {
  GameSession& s = engine_.s;
  if (wholeLine) {
    std::string arg;
    arg.swap(rest);
    if (StartsWith(arg, "#")) {
      int n = IntOr(std::string_view(arg).substr(1), 0);
      if (n < 0 || n >= static_cast<int>(s.regs.size())) FailIndex(n);
      arg = s.regs[n];
    }
    return arg;
  }
  std::string arg;
  size_t comma = rest.find(',');
  if (comma == std::string::npos) {
    arg = std::move(rest);
    rest.clear();
  } else {
    arg = rest.substr(0, comma);
    rest.erase(0, comma + 1);
  }
  if (!arg.empty() && arg[0] == '#') {
    int n = IntOr(arg.substr(1), 0);
    if (n >= 0 && n < s.registerCount) {
      if (n >= static_cast<int>(s.regs.size())) FailIndex(n);
      arg = s.regs[n];
    } else {
      arg.erase(0, 1);
    }
  }
  return arg;
}

void StatementExecutor::DispatchCommand(Call& call) {
  if (const Command* row = engine_.dispatch.Row(call.word)) row->handler(call);
}

namespace {
// A jump executes the line after its label at once, inside the jumping line,
// so a label followed by a jump back to it would nest without end. Past this
// depth the run ends with an error instead of exhausting the stack.
constexpr int kMaxNesting = 1000;

struct Nesting {
  explicit Nesting(int& d) : depth(d) { ++depth; }
  ~Nesting() { --depth; }
  int& depth;
};
}  // namespace

void StatementExecutor::ExecuteLine(const std::string& text) {
  GameSession& s = engine_.s;
  Nesting nesting(depth_);
  // Where a failure of this line came from: the script, the line and its
  // text, followed as the line moves on over quoted text.
  const std::string script = s.scriptName;
  int at = s.lineIndex;
  std::string line = Trim(text);
  std::string written = line;
  try {
    if (depth_ > kMaxNesting)
      throw EngineError("Desvios encadeados demais (mais de " + IntText(kMaxNesting) +
                        ") no script \"" + s.scriptName + "\": la\xE7o sem fim?");
    engine_.CountStatement();
    Execute(line, at, written);
  } catch (EngineError& e) {
    if (e.where.empty()) e.where = ErrorPlace(script, at + 1, written, e.argument);
    throw;
  } catch (const std::exception& e) {
    throw EngineError(e.what(), ErrorPlace(script, at + 1, written, {}));
  }
}

void StatementExecutor::Execute(std::string& line, int& at, std::string& written) {
  GameSession& s = engine_.s;
  for (;;) {
    if (line.empty()) return;
    if (line[0] == ':' || line[0] == '/' || line[0] == ';') return;
    if (line[0] == '|') {
      line = Trim(std::string_view(line).substr(1));
      if (line.empty()) return;
    }
    if (engine_.onStatement) engine_.onStatement(s.scriptName, at + 1, written);
    if (line[0] != '\'') break;

    // Quoted text, possibly over several lines.
    std::string cur = engine_.ConvertControlCodes(line.substr(1));
    std::string acc;
    while (cur.find('\'') == std::string::npos &&
           s.lineIndex < static_cast<int>(s.script.size()) - 1) {
      acc += cur;
      acc += ' ';
      ++s.lineIndex;
      cur = engine_.ConvertControlCodes(Trim(s.script[s.lineIndex]));
    }
    size_t q = cur.find('\'');
    if (q != std::string::npos) cur.resize(q);
    acc += cur;
    engine_.WriteText(acc);
    ++s.lineIndex;
    if (s.lineIndex < 0 || s.lineIndex >= static_cast<int>(s.script.size())) return;
    // The next line runs at once, as part of this one.
    line = Trim(s.script[s.lineIndex]);
    at = s.lineIndex;
    written = line;
    engine_.CountStatement();
  }

  // A command line: the word up to the first blank, then up to nine arguments.
  Call call{engine_, s, {}, {}};
  size_t blank = line.find(' ');
  std::string rest;
  if (blank == std::string::npos) {
    call.word = line;
  } else {
    call.word = line.substr(0, blank);
    rest = line.substr(blank + 1);
  }
  const Command* row = engine_.dispatch.Row(call.word);
  const bool wholeLine = row && row->shape.TakesLine();
  for (int i = 0; i < 9 && !rest.empty(); ++i) {
    try {
      call.args[i] = NextArgument(wholeLine, rest);
    } catch (EngineError& e) {
      // A "#n" that names no register of the table.
      NameArgument(e, i + 1, call.word);
      throw;
    }
  }
  // A word that no row has does nothing.
  if (row) row->handler(call);
}

}  // namespace kv
