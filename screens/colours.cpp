// Colour texts and style letters, shared by everything that draws.
#include "screens/colours.h"
#include "engine/errors.h"

namespace kv {

namespace {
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
  for (size_t pos : {4u, 2u, 0u})
    if (pos < t.size()) swapped += t.substr(pos, 2);
  if (swapped.empty()) FailColour(text);
  unsigned value = 0;
  for (char c : swapped) {
    int d = HexDigit(c);
    if (d < 0) FailColour(text);
    value = value * 16 + static_cast<unsigned>(d);
  }
  return qRgb(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

QRgb ColourArg(const Call& c, int i) {
  return c.Converted(i, [](const std::string& text) { return ColourFromText(text); });
}

void ApplyStyleLetters(FontSpec& font, const std::string& letters) {
  font.bold = letters.size() > 0 && letters[0] == 'B';
  font.italic = letters.size() > 1 && letters[1] == 'I';
  font.underline = letters.size() > 2 && letters[2] == 'U';
}

void AddStyleLetters(FontSpec& font, const std::string& letters) {
  if (letters.size() > 0 && letters[0] == 'B') {
    font.bold = true;
    font.italic = font.underline = false;
  }
  if (letters.size() > 1 && letters[1] == 'I') font.italic = true;
  if (letters.size() > 2 && letters[2] == 'U') font.underline = true;
}

}  // namespace kv
