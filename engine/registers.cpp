// Register commands, the conditions, and the decimal quotient of "reg/".
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "engine/engine.h"
#include "engine/errors.h"
#include "engine/linefile.h"

namespace kv {

namespace {
int Wrap(int64_t v) { return static_cast<int>(static_cast<uint32_t>(static_cast<uint64_t>(v))); }

// Register n (argument 1, must convert and lie inside the table) as a number.
int RegNumber(Call& c, int& n) {
  n = c.RegIndex(1);
  return ParseInt(c.Reg(n));
}

void RegSet(Call& c) { c.Reg(c.RegIndex(1)) = c.A(2); }
void RegAppend(Call& c) { c.Reg(c.RegIndex(1)) += c.A(2); }
void RegTrim(Call& c) {
  std::string& r = c.Reg(c.RegIndex(1));
  r = Trim(r);
}

void Arith(Call& c, char op) {
  int n;
  int64_t a = RegNumber(c, n);
  int64_t v = c.Int(2);
  int64_t r = 0;
  switch (op) {
    case '+':
      r = a + v;
      break;
    case '-':
      r = a - v;
      break;
    case '*':
      r = a * v;
      break;
    case ':':
      if (v == 0) throw EngineError("Divis\xE3o por zero");
      r = a / v;  // cut towards zero; INT_MIN div -1 wraps below
      break;
  }
  c.Reg(n) = IntText(Wrap(r));
}
void RegAdd(Call& c) { Arith(c, '+'); }
void RegSub(Call& c) { Arith(c, '-'); }
void RegMul(Call& c) { Arith(c, '*'); }
void RegDiv(Call& c) { Arith(c, ':'); }

// A decimal number written with the locale's separator. The C library's
// conversions are not used: they follow the process locale, which the
// toolkit sets from the environment.
bool ParseDecimal(const std::string& text, char sep, double& out) {
  std::string t = Trim(text);
  std::string c;
  for (char ch : t) {
    if (ch == sep)
      c += '.';
    else if (ch == '.')
      return false;  // '.' is only the separator when sep is '.'
    else if ((ch >= '0' && ch <= '9') || ch == '-' || ch == '+' || ch == 'e' || ch == 'E')
      c += ch;
    else
      return false;
  }
  if (!c.empty() && c[0] == '+') c.erase(0, 1);
  if (c.empty() || c[0] == '+') return false;
  const char* end = c.data() + c.size();
  auto [ptr, ec] = std::from_chars(c.data(), end, out, std::chars_format::general);
  return ec == std::errc() && ptr == end && std::isfinite(out);
}

void DropTrailingZeros(std::string& s) {
  if (s.find('.') == std::string::npos) return;
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
}

// General number format with up to 15 significant digits: no trailing zeros,
// a whole value without decimals, very large or small values with exponent.
std::string GeneralFormat(double v, char sep) {
  if (v == 0) return "0";
  char buf[400];
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 14);
  std::string sci(buf, r.ptr);
  size_t e = sci.find('e');
  int exp = std::atoi(sci.c_str() + e + 1);
  std::string out;
  if (exp >= 15 || exp < -5) {
    std::string mant = sci.substr(0, e);
    DropTrailingZeros(mant);
    out = mant + "E" + std::to_string(exp);
  } else {
    r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, std::max(0, 14 - exp));
    out.assign(buf, r.ptr);
    DropTrailingZeros(out);
  }
  for (char& ch : out)
    if (ch == '.') ch = sep;
  return out;
}

void RegQuotient(Call& c) {
  int n = c.RegIndex(1);
  char sep = c.engine.decimalSeparator;
  double a, v;
  auto fail = [](const std::string& t) {
    throw EngineError("'" + t + "' n\xE3o \xE9 um n\xFAmero v\xE1lido");
  };
  if (!ParseDecimal(c.Reg(n), sep, a)) fail(c.Reg(n));
  if (!ParseDecimal(c.A(2), sep, v)) fail(c.A(2));
  if (v == 0) throw EngineError("Divis\xE3o por zero");
  c.Reg(n) = GeneralFormat(a / v, sep);
}

void RegRandom(Call& c) {
  int n;
  int64_t a = RegNumber(c, n);
  int m = c.Int(2);
  c.Reg(n) = IntText(Wrap(a + c.engine.Random(m)));
}

void RegText(Call& c, bool append) {
  GameSession& s = c.s;
  int n = c.RegIndex(1);
  std::string cur = c.A(2);
  if (!cur.empty() && cur[0] == '\'') cur.erase(0, 1);
  cur = c.engine.ConvertControlCodes(Trim(cur));
  std::string acc = append ? c.Reg(n) : std::string();
  while (cur.find('\'') == std::string::npos) {
    acc += c.engine.ConvertControlCodes(cur);
    acc += ' ';
    ++s.lineIndex;
    cur = s.lineIndex < static_cast<int>(s.script.size()) ? Trim(s.script[s.lineIndex])
                                                          : std::string("'");
  }
  cur.resize(cur.find('\''));
  acc += cur;
  c.Reg(n) = acc;
}
void RegTextSet(Call& c) { RegText(c, false); }
void RegTextAppend(Call& c) { RegText(c, true); }

void GetDir(Call& c) {
  int dir = DirectionIndex(c.A(2));
  if (dir < 0) return;
  c.Reg(c.RegIndex(1, true)) = c.s.exits[dir];
}

// "reset regs" here; the game's own "reset" adds the forms with "objs"
// and "mapa".
void Reset(Call& c) {
  if (c.A(1) == "regs") ResetRegisters(c.s);
}

void Nothing(Call&) {}

// --- Conditions that jump --------------------------------------------------

void IfRegEq(Call& c) {
  if (c.Reg(c.RegIndex(1)) == c.A(2)) c.engine.Jump(c.A(3));
}
void IfRegNe(Call& c) {
  if (c.Reg(c.RegIndex(1)) != c.A(2)) c.engine.Jump(c.A(3));
}
// Nothing is an error here: whatever cannot be read counts as 0.
int LenientReg(Call& c) {
  int n = 0;
  if (!TryParseInt(c.A(1), n) || n < 0 || n >= static_cast<int>(c.s.regs.size())) return 0;
  return IntOr(c.s.regs[n], 0);
}
void IfRegGt(Call& c) {
  if (LenientReg(c) > c.IntOr(2, 0)) c.engine.Jump(c.A(3));
}
void IfRegLt(Call& c) {
  if (LenientReg(c) < c.IntOr(2, 0)) c.engine.Jump(c.A(3));
}
void IfLocEq(Call& c) {
  if (c.s.posic == c.A(1)) c.engine.Jump(c.A(2));
}
void IfLocNe(Call& c) {
  if (c.s.posic != c.A(1)) c.engine.Jump(c.A(2));
}

// --- Conditions that execute the rest of the line ---------------------------

void IfEq(Call& c) {
  if (c.Reg(c.RegIndex(1)) == c.A(2)) c.DispatchFrom(3);
}
void IfNe(Call& c) {
  if (c.Reg(c.RegIndex(1)) != c.A(2)) c.DispatchFrom(3);
}
void IfGt(Call& c) {
  int n;
  int r = RegNumber(c, n);
  if (r > c.Int(2)) c.DispatchFrom(3);
}
void IfLt(Call& c) {
  int n;
  int r = RegNumber(c, n);
  if (r < c.Int(2)) c.DispatchFrom(3);
}
void IfRange(Call& c) {
  int n = c.IntOr(1, 0);
  if (n < 0 || n >= c.s.registerCount) return;
  const std::string& r = c.Reg(n);
  if (c.A(2) <= r && r <= c.A(3)) c.DispatchFrom(4);
}
template <int Dir>
void IfExit(Call& c) {
  if (!c.s.exits[Dir].empty()) c.DispatchFrom(1);
}
template <char Digit>
void IfMode(Call& c) {
  static constexpr char kMode[] = {Digit, '\0'};
  if (c.s.mode == ScreenModeOf(kMode)) c.DispatchFrom(1);
}

const Command kRegisterCommands[] = {
    {"reg=", RegSet},
    {"reg$", RegAppend},
    {"trim", RegTrim},
    {"regtxt=", RegTextSet},
    {"regtxt+", RegTextAppend},
    {"reg+", RegAdd},
    {"reg-", RegSub},
    {"reg*", RegMul},
    {"reg:", RegDiv},
    {"reg/", RegQuotient},
    {"reg?", RegRandom},
    {"getdir", GetDir},
    {"reset", Reset},
    {"saveregs", Nothing},
    {"ifreg=", IfRegEq},
    {"ifreg#", IfRegNe},
    {"ifreg>", IfRegGt},
    {"ifreg<", IfRegLt},
    {"ifloc=", IfLocEq},
    {"ifpos=", IfLocEq},
    {"ifloc#", IfLocNe},
    {"if=", IfEq},
    {"if#", IfNe},
    {"if>", IfGt},
    {"if<", IfLt},
    {"if~", IfRange},
    {"ifnor", IfExit<kNorte>},
    {"ifsul", IfExit<kSul>},
    {"ifles", IfExit<kLeste>},
    {"ifoes", IfExit<kOeste>},
    {"ifmod0", IfMode<'0'>},
    {"ifmod1", IfMode<'1'>},
    {"ifmod2", IfMode<'2'>},
    {"ifmod3", IfMode<'3'>},
};
}  // namespace

void RegisterRegisterCommands(Dispatch& d) { d.Register(kRegisterCommands); }

void ResetRegisters(GameSession& s) {
  int last = std::min(s.registerCount, static_cast<int>(s.regs.size()));
  for (int i = 0; i < last; ++i) s.regs[i].clear();
}

}  // namespace kv
