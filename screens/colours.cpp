// Colour texts and style letters, and the colours, styles and font of the
// text settings: shared by everything that draws.
#include "screens/colours.h"

#include "engine/errors.h"
#include "engine/session.h"

namespace kv {

namespace {
// Value of one hexadecimal digit in either case, 0 to 15; -1 for any other character, which
// ColourFromText treats as unreadable.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

QRgb ColourFromText(const std::string& text) {
  // The digits are read as blue-green-red pairs from the end: "RRGGBB" gives
  // exactly its colour, "FF" pure red, and only the first six characters count.
  std::string t = text.substr(0, 6);
  std::string swapped;
  // An odd length splits unevenly: "ABC" gives "C" then "AB", so "CAB" is read as 0xCAB, with red
  // 0xAB, green 0x0C and blue 0.
  for (size_t pos : {4u, 2u, 0u})
    if (pos < t.size()) swapped += t.substr(pos, 2);
  // An empty text yields no digits and is a colour error, not black.
  if (swapped.empty()) FailColour(text);
  // At most six digits are read, so the value stays within 24 bits.
  unsigned value = 0;
  for (char c : swapped) {
    int d = HexDigit(c);
    if (d < 0) FailColour(text);
    value = value * 16 + static_cast<unsigned>(d);
  }
  // The low byte is red. For "102030" the swapped digits are "302010", giving red 0x10, green 0x20
  // and blue 0x30.
  return qRgb(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

QRgb ColourArg(const Call& c, int i) {
  return c.Converted(i, [](const std::string& text) { return ColourFromText(text); });
}

Styles ReadStyleLetters(std::string_view letters) {
  Styles s;
  s.bold = letters.size() > 0 && letters[0] == 'B';
  s.italic = letters.size() > 1 && letters[1] == 'I';
  s.underline = letters.size() > 2 && letters[2] == 'U';
  return s;
}

void ApplyStyleLetters(FontSpec& font, std::string_view letters) {
  const Styles s = ReadStyleLetters(letters);
  font.bold = s.bold;
  font.italic = s.italic;
  font.underline = s.underline;
}

// Bold is handled first. Styles with bold and italic therefore leave the font bold and italic with
// underline cleared, while italic alone keeps an existing bold.
void OverlayStyles(FontSpec& font, const Styles& s) {
  if (s.bold) {
    font.bold = true;
    font.italic = font.underline = false;
  }
  if (s.italic) font.italic = true;
  if (s.underline) font.underline = true;
}

void AddStyleLetters(FontSpec& font, std::string_view letters) {
  OverlayStyles(font, ReadStyleLetters(letters));
}

QRgb BackgroundColour(const TextState& t) { return ColourFromText(t.background); }
QRgb TextColour(const TextState& t) { return ColourFromText(t.textColour); }

Styles TextStyles(const TextState& t) { return Styles{t.bold, t.italic, t.underline}; }

void SetTextStyles(TextState& t, std::string_view letters) {
  const Styles s = ReadStyleLetters(letters);
  t.bold = s.bold;
  t.italic = s.italic;
  t.underline = s.underline;
}

FontSpec PlainTextFont(const TextState& t, QRgb colour) {
  FontSpec f;
  TakeTextFont(f, t, colour);
  return f;
}

// Unlike AddTextStyles, each style here is copied, so a style that is off in the settings turns it
// off in the font.
FontSpec TextFont(const TextState& t, QRgb colour) {
  FontSpec f = PlainTextFont(t, colour);
  f.bold = t.bold;
  f.italic = t.italic;
  f.underline = t.underline;
  return f;
}

void TakeTextFont(FontSpec& f, const TextState& t, QRgb colour) {
  f.name = t.fontName;
  f.size = t.fontSize;
  f.colour = colour;
}

void AddTextStyles(const TextState& t, FontSpec& f) {
  if (t.bold) f.bold = true;
  if (t.italic) f.italic = true;
  if (t.underline) f.underline = true;
}

}  // namespace kv
