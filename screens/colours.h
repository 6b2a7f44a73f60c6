#pragma once
// Colour texts and style letters, and the colours, styles and font of the
// text settings: shared by everything that draws.
#include <string>
#include <string_view>

#include "engine/dispatch.h"
#include "screens/canvas.h"

namespace kv {

struct TextState;

// Colour text "RRGGBB" to a colour; fails with the colour error when it
// cannot be read.
QRgb ColourFromText(const std::string& text);
// Argument i of a command as a colour; the colour error names the argument.
QRgb ColourArg(const Call& c, int i);

// Style letters are read by position: an upper-case "B" first means bold,
// "I" second italic, "U" third underline; any other character, or a missing
// one, leaves that style off ("biu" is plain, "Biu" bold).
struct Styles {
  bool bold = false, italic = false, underline = false;
};
Styles ReadStyleLetters(std::string_view letters);
// Sets the font plain, then each style whose letter is set.
void ApplyStyleLetters(FontSpec& font, std::string_view letters);
// Adds the styles that are set without making the font plain first: a set
// bold makes it exactly bold, a set italic or underline adds its style.
void OverlayStyles(FontSpec& font, const Styles& styles);
void AddStyleLetters(FontSpec& font, std::string_view letters);

// The text settings (the font and colours of script text).
// Their background and text colours; each fails with the colour error when
// it cannot be read.
QRgb BackgroundColour(const TextState& t);
QRgb TextColour(const TextState& t);
// Their styles, and the styles of style letters given to them.
Styles TextStyles(const TextState& t);
void SetTextStyles(TextState& t, std::string_view letters);
// Their face and size in a colour: plain, or with their styles.
FontSpec PlainTextFont(const TextState& t, QRgb colour);
FontSpec TextFont(const TextState& t, QRgb colour);
// Gives a font their face and size in a colour; its styles stay.
void TakeTextFont(FontSpec& f, const TextState& t, QRgb colour);
// Adds their styles that are on to a font; the ones that are off leave it
// as it was.
void AddTextStyles(const TextState& t, FontSpec& f);

}  // namespace kv
