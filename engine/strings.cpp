/*
 * Helpers for engine text held as bytes. They trim blank bytes, parse 32-bit decimal numbers
 * strictly, test and replace substrings, and join lines with CR LF. They also convert between
 * Windows-1252 and UTF-8 and read the locale's decimal separator. Both conversions share one
 * 32-entry table for bytes 0x80 to 0x9F. Cp1252ToUtf8 reads the table forward, and Utf8ToCp1252
 * searches it for a code point.
 */
#include "engine/strings.h"

#include <langinfo.h>
#include <locale.h>

#include <climits>
#include <cstdint>

#include "engine/errors.h"

namespace kv {

namespace {
// The unsigned cast keeps bytes above 127 from counting as blank; tab, CR, LF and NUL all count.
bool IsSpace(char c) { return static_cast<unsigned char>(c) <= 32; }

// Windows-1252 code points of the bytes 0x80 to 0x9F; 0 where undefined.
constexpr uint16_t kHigh[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Writes at most three bytes; for example, 0xE9 gives 0xC3 0xA9.
void AppendUtf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}
}  // namespace

std::string Trim(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && IsSpace(s[b])) ++b;
  while (e > b && IsSpace(s[e - 1])) --e;
  return std::string(s.substr(b, e - b));
}

std::string TrimLeft(std::string_view s) {
  size_t b = 0;
  while (b < s.size() && IsSpace(s[b])) ++b;
  return std::string(s.substr(b));
}

std::string TrimRight(std::string_view s) {
  size_t e = s.size();
  while (e > 0 && IsSpace(s[e - 1])) --e;
  return std::string(s.substr(0, e));
}

// Only spaces are skipped at the front; a tab or a trailing blank makes the text no number, and a
// lone sign is false.
bool TryParseInt(std::string_view s, int& out) {
  size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
  if (i >= s.size()) return false;
  long long v = 0;
  for (; i < s.size(); ++i) {
    char c = s[i];
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
    // Stopping just past INT_MAX + 1 keeps the long long from overflowing and still lets
    // "-2147483648" through.
    if (v > static_cast<long long>(INT_MAX) + 1) return false;
  }
  if (negative) v = -v;
  // This rejects "2147483648", which passed the loop only because its negative is in range.
  if (v > INT_MAX || v < INT_MIN) return false;
  out = static_cast<int>(v);
  return true;
}

int ParseInt(std::string_view s) {
  int v = 0;
  if (!TryParseInt(s, v)) FailNotInteger(std::string(s));
  return v;
}

int IntOr(std::string_view s, int fallback) {
  int v = 0;
  return TryParseInt(s, v) ? v : fallback;
}

std::string IntText(long long v) { return std::to_string(v); }

bool Contains(std::string_view hay, std::string_view needle) {
  return hay.find(needle) != std::string_view::npos;
}

bool StartsWith(std::string_view s, std::string_view prefix) {
  // substr clamps to the string, so a prefix longer than s compares unequal.
  return s.substr(0, prefix.size()) == prefix;
}

bool EndsWith(std::string_view s, std::string_view suffix) {
  return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

bool IsPictureName(std::string_view name) {
  // The match may be anywhere and is case-sensitive: "a.png.txt" counts, "A.PNG" does not.
  return Contains(name, ".gif") || Contains(name, ".png") || Contains(name, ".jpg") ||
         Contains(name, ".bmp");
}

std::string ReplaceAll(std::string s, std::string_view from, std::string_view to) {
  // An empty `from` would match at every position and never end.
  if (from.empty()) return s;
  size_t pos = 0;
  while ((pos = s.find(from, pos)) != std::string::npos) {
    s.replace(pos, from.size(), to);
    // The scan resumes after the inserted text, so ReplaceAll("a", "a", "aa") gives "aa" and
    // stops.
    pos += to.size();
  }
  return s;
}

std::string JoinCrLf(const Lines& lines) {
  std::string out;
  for (size_t i = 0; i < lines.size(); ++i) {
    // CR LF goes only between lines: there is none at the end, and an empty list gives "".
    if (i) out += "\r\n";
    out += lines[i];
  }
  return out;
}

std::string Cp1252ToUtf8(std::string_view s) {
  std::string out;
  out.reserve(s.size() + s.size() / 4);
  for (char ch : s) {
    auto c = static_cast<unsigned char>(ch);
    if (c < 0x80) {
      out += ch;
    } else if (c < 0xA0) {
      uint16_t cp = kHigh[c - 0x80];
      // A slot holding 0 maps the byte to the code point of the same number.
      AppendUtf8(out, cp ? cp : c);
    } else {
      // Bytes 0xA0 to 0xFF keep the same code point.
      AppendUtf8(out, c);
    }
  }
  return out;
}

std::string Utf8ToCp1252(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    auto c = static_cast<unsigned char>(s[i]);
    uint32_t cp;
    int len;
    if (c < 0x80) {
      cp = c;
      len = 1;
    } else if ((c & 0xE0) == 0xC0) {
      cp = c & 0x1F;
      len = 2;
    } else if ((c & 0xF0) == 0xE0) {
      cp = c & 0x0F;
      len = 3;
    } else if ((c & 0xF8) == 0xF0) {
      cp = c & 0x07;
      len = 4;
    } else {
      // An invalid lead byte becomes one '?', and the next byte is examined.
      out += '?';
      ++i;
      continue;
    }
    // A sequence cut short by the end of the text gives one '?' and ends the output.
    if (i + len > s.size()) {
      out += '?';
      break;
    }
    bool ok = true;
    for (int k = 1; k < len; ++k) {
      auto cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (cc & 0x3F);
    }
    // After a bad continuation byte, only one byte is skipped, so that byte is read again as a
    // possible lead.
    i += ok ? len : 1;
    if (!ok) {
      out += '?';
      continue;
    }
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) {
      out += static_cast<char>(cp);
      continue;
    }
    char mapped = '?';
    // Code points in 0x80 to 0x9F and above 0xFF are found only through the table; with no match,
    // they stay '?'.
    for (int k = 0; k < 32; ++k)
      if (kHigh[k] == cp) {
        mapped = static_cast<char>(0x80 + k);
        break;
      }
    out += mapped;
  }
  return out;
}

char LocaleDecimalSeparator() {
  // Read without touching the process locale, which other code relies on.
  locale_t loc = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(0));
  if (loc == static_cast<locale_t>(0)) return '.';
  const char* radix = nl_langinfo_l(RADIXCHAR, loc);
  // An empty or multi-byte separator falls back to '.'.
  char sep = radix && radix[0] && !radix[1] ? radix[0] : '.';
  freelocale(loc);
  return sep;
}

}  // namespace kv
