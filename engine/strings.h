#pragma once
// Text helpers for engine text. Engine text is Windows-1252 bytes held in
// std::string, exactly as in the game files; conversion to Unicode happens
// only at the toolkit boundary (Cp1252ToUtf8 / Utf8ToCp1252).
#include <string>
#include <string_view>
#include <vector>

namespace kv {

using Lines = std::vector<std::string>;

// Removes every character with a code up to 32 from both ends.
std::string Trim(std::string_view s);
std::string TrimLeft(std::string_view s);
std::string TrimRight(std::string_view s);

// Decimal whole number in the 32-bit signed range; leading blanks and an
// optional sign allowed, nothing else. False when the text is no number.
bool TryParseInt(std::string_view s, int& out);
// The same, failing with the conversion error.
int ParseInt(std::string_view s);
// The same, with a fall-back for a text that is no number.
int IntOr(std::string_view s, int fallback);
std::string IntText(long long v);

bool Contains(std::string_view hay, std::string_view needle);
bool StartsWith(std::string_view s, std::string_view prefix);
bool EndsWith(std::string_view s, std::string_view suffix);
// Whether a text names a picture file (rather than a text to draw): it holds
// ".gif", ".png", ".jpg" or ".bmp".
bool IsPictureName(std::string_view name);
// Replaces every occurrence of `from` by `to`.
std::string ReplaceAll(std::string s, std::string_view from, std::string_view to);
// Joins lines with CR LF between them.
std::string JoinCrLf(const Lines& lines);

std::string Cp1252ToUtf8(std::string_view s);
// Characters outside Windows-1252 become '?'.
std::string Utf8ToCp1252(std::string_view s);

// The decimal separator of the player's locale (the environment's
// LC_ALL / LC_NUMERIC / LANG, as setlocale(LC_ALL, "") would take it); '.'
// when the locale is unknown or its separator is not a single character.
char LocaleDecimalSeparator();

// A flag line of the definitions is on only when it is exactly "*".
inline bool IsOn(const std::string& flag) { return flag == "*"; }

}  // namespace kv
