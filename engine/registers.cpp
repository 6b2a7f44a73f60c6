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
// Keeps only the low 32 bits of `v` and reads them as a signed int, so results wrap like 32-bit
// arithmetic: 2147483647 + 1 = 2147483648 becomes -2147483648, and 65536 * 65536 = 4294967296
// becomes 0.
int Wrap(int64_t v) { return static_cast<int>(static_cast<uint32_t>(static_cast<uint64_t>(v))); }

// Register n (argument 1, must convert and lie inside the table) as a number.
int RegNumber(Call& c, int& n) {
  // `n` is returned through the reference so that the caller writes its result back into the same
  // register that was read.
  n = c.RegIndex(1);
  // The register's text must be a whole int, as the tests show: " 5" and "+5" pass, but "5 ", "x"
  // and "2147483648" fail with an EngineError.
  return ParseInt(c.Reg(n));
}

// Only the second argument is taken, so "reg= 3,a,b" stores "a" and "reg= 3" stores the empty
// text.
void RegSet(Call& c) { c.Reg(c.RegIndex(1)) = c.A(2); }
void RegAppend(Call& c) { c.Reg(c.RegIndex(1)) += c.A(2); }
void RegTrim(Call& c) {
  std::string& r = c.Reg(c.RegIndex(1));
  r = Trim(r);
}

// Both operands are ints widened to int64, so no sum, difference or product of two 32-bit values
// can overflow before Wrap cuts the result back to 32 bits.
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
      // The check comes before any write, so a failed division leaves the register's old text in
      // place.
      if (v == 0) throw EngineError("Divis\xE3o por zero");
      // For example, -2147483648 / -1 is 2147483648 in int64, and Wrap turns it back into
      // -2147483648.
      r = a / v;  // cut towards zero; INT_MIN div -1 wraps below
      break;
  }
  // This is the only write, and it comes after every step that can throw, so any failure above
  // leaves the register unchanged.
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
  // Maps the locale separator to '.' for from_chars and rejects any other character outside
  // digits, signs and e/E. Under ',', "2,5" becomes "2.5" while "2.5" is refused; "inf" and "nan"
  // fail on their letters.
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
  // from_chars takes no leading '+', so one is dropped here; a second one, as in "++5", still
  // fails on the next line.
  if (!c.empty() && c[0] == '+') c.erase(0, 1);
  if (c.empty() || c[0] == '+') return false;
  const char* end = c.data() + c.size();
  auto [ptr, ec] = std::from_chars(c.data(), end, out, std::chars_format::general);
  // The whole text must be consumed, so trailing junk fails. Out-of-range input such as 1e400 sets
  // ec, and the finiteness test keeps infinities out of the register.
  return ec == std::errc() && ptr == end && std::isfinite(out);
}

void DropTrailingZeros(std::string& s) {
  // Without a '.' the zeros are part of a whole number, as in "100", and must stay.
  if (s.find('.') == std::string::npos) return;
  while (s.back() == '0') s.pop_back();
  // "2.500" becomes "2.5" and "3.000" becomes "3". The '.' guarantees the string never empties
  // while zeros are popped.
  if (s.back() == '.') s.pop_back();
}

// General number format with up to 15 significant digits: no trailing zeros,
// a whole value without decimals, very large or small values with exponent.
std::string GeneralFormat(double v, char sep) {
  // Also catches -0.0, as in 0 / -4, so no "-0" is produced.
  if (v == 0) return "0";
  char buf[400];
  // Fourteen digits after the point give 15 significant digits; this pass is used to find the
  // decimal exponent and, for the exponent form, the mantissa.
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 14);
  std::string sci(buf, r.ptr);
  size_t e = sci.find('e');
  int exp = std::atoi(sci.c_str() + e + 1);
  std::string out;
  // With exponent 15 or more, or below -5, the mantissa form is used: 1e15 gives "1E15", 1e-6
  // gives "1E-6", and -2.5e19 gives "-2.5E19".
  if (exp >= 15 || exp < -5) {
    std::string mant = sci.substr(0, e);
    DropTrailingZeros(mant);
    out = mant + "E" + std::to_string(exp);
  } else {
    // Enough decimals keep 15 significant digits. For 1/3 the exponent is -1, so 15 decimals give
    // "0.333333333333333"; for 1e14 the exponent is 14, so 0 decimals give "100000000000000". The
    // exponent range here keeps the text well inside buf.
    r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, std::max(0, 14 - exp));
    out.assign(buf, r.ptr);
    DropTrailingZeros(out);
  }
  // Only the decimal point takes the locale separator; the sign and the "E" stay as they are.
  for (char& ch : out)
    if (ch == '.') ch = sep;
  return out;
}

void RegQuotient(Call& c) {
  int n = c.RegIndex(1);
  char sep = c.engine.decimalSeparator;
  double a;
  // The register is parsed before the argument, and both are parsed before the zero check, so any
  // error leaves the register untouched.
  if (!ParseDecimal(c.Reg(n), sep, a)) FailNotNumber(c.Reg(n));
  // The argument goes through the same separator-aware parser, so under ',' a register reference
  // holding "0,5" is read as 0.5.
  const double v = c.Converted(2, [sep](const std::string& text) {
    double d;
    if (!ParseDecimal(text, sep, d)) FailNotNumber(text);
    return d;
  });
  if (v == 0) throw EngineError("Divis\xE3o por zero");
  c.Reg(n) = GeneralFormat(a / v, sep);
}

void RegRandom(Call& c) {
  int n;
  int64_t a = RegNumber(c, n);
  int m = c.Int(2);
  // Per the tests, m of 0 or below adds nothing and m = 6 adds 0 to 6. The sum is wrapped to 32
  // bits like the other arithmetic.
  c.Reg(n) = IntText(Wrap(a + c.engine.Random(m)));
}

void RegText(Call& c, bool append) {
  GameSession& s = c.s;
  int n = c.RegIndex(1);
  std::string cur = c.A(2);
  // Only one leading quote is dropped; text without an opening quote is taken too, up to the
  // closing one.
  if (!cur.empty() && cur[0] == '\'') cur.erase(0, 1);
  cur = c.engine.ConvertControlCodes(Trim(cur));
  std::string acc = append ? c.Reg(n) : std::string();
  // The loop runs until a closing quote appears. Each line without one is added, followed by a
  // blank, so "um", "dois", "tres'" give "um dois tres".
  while (cur.find('\'') == std::string::npos) {
    acc += c.engine.ConvertControlCodes(cur);
    acc += ' ';
    // Advancing the session's line index makes the consumed lines count as part of the text, so
    // they are never run as commands.
    ++s.lineIndex;
    // Past the script's end, a lone quote stands in and ends the loop, so an unclosed text takes
    // the rest of the script, with a trailing blank after each line.
    cur = s.lineIndex < static_cast<int>(s.script.size()) ? Trim(s.script[s.lineIndex])
                                                          : std::string("'");
  }
  // Whatever follows the closing quote is dropped. This last piece is added without conversion, so
  // "  d~e§f' g" on a continuation line adds "d~e§f".
  cur.resize(cur.find('\''));
  acc += cur;
  c.Reg(n) = acc;
}
void RegTextSet(Call& c) { RegText(c, false); }
void RegTextAppend(Call& c) { RegText(c, true); }

void GetDir(Call& c) {
  int dir = DirectionIndex(c.A(2));
  // An unknown direction word changes nothing.
  if (dir < 0) return;
  // Per the tests, "getdir x,sul" writes register 0 while "getdir 999,sul" fails.
  c.Reg(c.RegIndex(1, true)) = c.s.exits[dir];
}

// "reset regs" here; the game's own "reset" adds the forms with "objs"
// and "mapa".
void Reset(Call& c) {
  // Any other word is ignored without an error.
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
  // Bounds are checked against the register table's size, not the register count. A non-numeric,
  // negative or too-large index reads as 0 instead of failing.
  if (!TryParseInt(c.A(1), n) || n < 0 || n >= static_cast<int>(c.s.regs.size())) return 0;
  return IntOr(c.s.regs[n], 0);
}
void IfRegGt(Call& c) {
  // The comparison is strict and signed: with register 10 holding "6", "ifreg> 10,6" does not
  // jump.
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
  // The arguments from the third on are dispatched as a command of their own, so conditions can
  // nest.
  if (c.Reg(c.RegIndex(1)) == c.A(2)) c.DispatchFrom(3);
}
void IfNe(Call& c) {
  if (c.Reg(c.RegIndex(1)) != c.A(2)) c.DispatchFrom(3);
}
void IfGt(Call& c) {
  int n;
  // Unlike ifreg>, a register or value that is no number throws here.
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
  // The index is checked against the register count, not the table size. An index that is no
  // number falls back to 0.
  if (n < 0 || n >= c.s.registerCount) return;
  const std::string& r = c.Reg(n);
  // std::string compares bytes as unsigned, so "cat" lies between "b" and "d", "d1" lies above
  // "d", and byte 0xE9 lies above "z".
  if (c.A(2) <= r && r <= c.A(3)) c.DispatchFrom(4);
}
template <int Dir>
void IfExit(Call& c) {
  // An exit counts as set when its script text is not empty.
  if (!c.s.exits[Dir].empty()) c.DispatchFrom(1);
}
template <char Digit>
void IfMode(Call& c) {
  // ScreenModeOf takes text, so the digit is given a terminating NUL; being static, the array is
  // shared by every call of the same instantiation.
  static constexpr char kMode[] = {Digit, '\0'};
  if (c.s.mode == ScreenModeOf(kMode)) c.DispatchFrom(1);
}

// Each entry holds the command word, its handler, its argument specs and its help text. "ifpos="
// reuses IfLocEq.
const Command kRegisterCommands[] = {
    // Setting registers.
    {"reg=",
     RegSet,
     {Arg::Register("n"), Arg::LinkText("text")},
     "Register n becomes the text, as written (control codes are not converted)."},
    {"reg$",
     RegAppend,
     {Arg::Register("n"), Arg::LinkText("text")},
     "The text is added to the end of register n."},
    {"trim",
     RegTrim,
     {Arg::Register("n")},
     "Blanks and control characters are removed from both ends of register n."},
    {"regtxt=",
     RegTextSet,
     {Arg::Register("n"), Arg::RunOnText("text")},
     "Register n becomes a quoted text, control codes converted; the text may run on over the "
     "next lines up to its closing \"'\", and those lines are not run."},
    {"regtxt+",
     RegTextAppend,
     {Arg::Register("n"), Arg::RunOnText("text")},
     "The same as regtxt=, added to the end of register n."},
    {"reg+", RegAdd, {Arg::Register("n"), Arg::Number("v")}, "Register n becomes n + v."},
    {"reg-", RegSub, {Arg::Register("n"), Arg::Number("v")}, "Register n becomes n - v."},
    {"reg*", RegMul, {Arg::Register("n"), Arg::Number("v")}, "Register n becomes n * v."},
    {"reg:",
     RegDiv,
     {Arg::Register("n"), Arg::Number("v")},
     "Register n becomes n divided by v, cut towards zero; v = 0 is an error."},
    {"reg/",
     RegQuotient,
     {Arg::Register("n"), Arg::Decimal("v")},
     "Register n becomes n divided by v with decimals, in the player's decimal separator; "
     "v = 0 is an error."},
    {"reg?",
     RegRandom,
     {Arg::Register("n"), Arg::Number("m")},
     "Adds to register n a random whole number from 0 to m."},
    {"getdir",
     GetDir,
     {Arg::Register("n").Optional("0"),
      Arg::Keyword("direction", "norte|sul|leste|oeste|entrar|sair|subir|descer")},
     "Register n gets the script of the exit in that direction."},
    {"reset",
     Reset,
     {Arg::Keyword("what", "regs")},
     "reset regs empties the registers below the register count (definitions line 5)."},
    {"saveregs",
     Nothing,
     {Arg::Text("ignored").Optional()},
     "Does nothing: the registers are saved after every run."},
    // Conditions that jump.
    {"ifreg=",
     IfRegEq,
     {Arg::Register("n"), Arg::Text("text"), Arg::Label("label")},
     "Jumps to the label when register n equals the text (with case)."},
    {"ifreg#",
     IfRegNe,
     {Arg::Register("n"), Arg::Text("text"), Arg::Label("label")},
     "Jumps to the label when register n differs from the text."},
    {"ifreg>",
     IfRegGt,
     {Arg::Register("n").Or("0"), Arg::Number("v").Or("0"), Arg::Label("label")},
     "Jumps to the label when register n, as a number, is greater than v; whatever is no "
     "number counts as 0."},
    {"ifreg<",
     IfRegLt,
     {Arg::Register("n").Or("0"), Arg::Number("v").Or("0"), Arg::Label("label")},
     "Jumps to the label when register n, as a number, is smaller than v; whatever is no "
     "number counts as 0."},
    {"ifloc=",
     IfLocEq,
     {Arg::Text("place"), Arg::Label("label")},
     "Jumps to the label when the player's position (Posic) is the place."},
    {"ifpos=", IfLocEq, {Arg::Text("place"), Arg::Label("label")}, "The same as ifloc=."},
    {"ifloc#",
     IfLocNe,
     {Arg::Text("place"), Arg::Label("label")},
     "Jumps to the label when the player's position (Posic) is not the place."},
    // Conditions that run the rest of the line.
    {"if=",
     IfEq,
     {Arg::Register("n"), Arg::Text("text"), Arg::Command("command")},
     "Runs the command when register n equals the text (with case)."},
    {"if#",
     IfNe,
     {Arg::Register("n"), Arg::Text("text"), Arg::Command("command")},
     "Runs the command when register n differs from the text."},
    {"if>",
     IfGt,
     {Arg::Register("n"), Arg::Number("v"), Arg::Command("command")},
     "Runs the command when register n, as a number, is greater than v."},
    {"if<",
     IfLt,
     {Arg::Register("n"), Arg::Number("v"), Arg::Command("command")},
     "Runs the command when register n, as a number, is smaller than v."},
    {"if~",
     IfRange,
     {Arg::Register("n").Or("0"), Arg::Text("low"), Arg::Text("high"), Arg::Command("command")},
     "Runs the command when low <= register n <= high, compared as texts; an n outside the "
     "register count does nothing."},
    {"ifnor",
     IfExit<kNorte>,
     {Arg::Command("command")},
     "Runs the command when the north exit is set."},
    {"ifsul",
     IfExit<kSul>,
     {Arg::Command("command")},
     "Runs the command when the south exit is set."},
    {"ifles",
     IfExit<kLeste>,
     {Arg::Command("command")},
     "Runs the command when the east exit is set."},
    {"ifoes",
     IfExit<kOeste>,
     {Arg::Command("command")},
     "Runs the command when the west exit is set."},
    {"ifmod0",
     IfMode<'0'>,
     {Arg::Command("command")},
     "Runs the command in screen mode 0 (the full-text page)."},
    {"ifmod1",
     IfMode<'1'>,
     {Arg::Command("command")},
     "Runs the command in screen mode 1 (picture screen and message box)."},
    {"ifmod2",
     IfMode<'2'>,
     {Arg::Command("command")},
     "Runs the command in screen mode 2 (the web page)."},
    {"ifmod3",
     IfMode<'3'>,
     {Arg::Command("command")},
     "Runs the command in screen mode 3 (the scrolling canvas)."},
};
}  // namespace

void RegisterRegisterCommands(Dispatch& d) { d.Register(kRegisterCommands); }

void ResetRegisters(GameSession& s) {
  // The limit is the smaller of the count and the table size, so a count above 281 cannot index
  // past the table. Registers at or above the count keep their text.
  int last = std::min(s.registerCount, static_cast<int>(s.regs.size()));
  for (int i = 0; i < last; ++i) s.regs[i].clear();
}

}  // namespace kv
