/*
 * Builds the lines of the mode "2" page as HTML text in g.web.lines. BeginPage replaces all the
 * lines with the head, whose last line opens a font tag and the style tags that are on; their
 * closing tags are kept in g.web.closingTags for the end of the page. Each AddPage function then
 * appends one line, except the grid picture, which appends two. EmptyPageHtml builds a whole short
 * page as a single string. Attribute values are written unquoted and as given, with no check of
 * colours or names.
 */
#include "world/webpage.h"

#include "engine/executor.h"
#include "screens/colours.h"
#include "world/game.h"

namespace kv {

namespace {

const std::string kQuote = "\"";
const std::string kCompatible = "<meta http-equiv=\"X-UA-Compatible\" content=\"ie=edge\">";

// The href is "Scp=" followed by the target, unquoted; WebBNavigateComplete2 turns a followed link
// of this form back into a script run.
std::string ScriptLink(const std::string& target) { return "<a href=Scp=" + target + ">"; }

// The img tag is left open for the caller's attributes and closing ">", and the name follows the
// folder URL with no separator added.
std::string Image(const Game& g, const std::string& name) {
  return "<img src=" + g.s.gameFolderUrl + name;
}

// "left" and "right" become an attribute of the picture; "center" puts the
// picture in a centred block. The tag is closed here.
std::string Aligned(std::string line, const std::string& align) {
  // With "center", "<img ... border=0 " becomes "<div align=center><img ... border=0 ></div>" once
  // the last ">" is added: the "></div" closes the img tag, and that ">" closes the div end. An
  // empty align, or any other text, adds nothing.
  if (align == "left" || align == "right")
    line += "align=" + align;
  else if (align == "center")
    line = "<div align=center>" + line + "></div";
  return line + ">";
}

void Add(Game& g, std::string line) { g.web.lines.push_back(std::move(line)); }

const char kBreak[] = "<br>";

// The opening tags of the styles that are on, and their closing tags in the
// order asked for.
std::string OpeningTags(const Styles& on) {
  std::string tags;
  // The order is always b, em, u, whatever order the style letters came in.
  if (on.bold) tags += "<b>";
  if (on.italic) tags += "<em>";
  if (on.underline) tags += "<u>";
  return tags;
}
enum class Order { AsOpened, Reversed };
// With bold and underline on, AsOpened gives "</b></u>", the order the head's styles are closed in
// at the end, and Reversed gives "</u></b>", which nests around a single text line.
std::string ClosingTags(const Styles& on, Order order) {
  std::string tags;
  if (order == Order::Reversed) {
    if (on.underline) tags += "</u>";
    if (on.italic) tags += "</em>";
    if (on.bold) tags += "</b>";
    return tags;
  }
  if (on.bold) tags += "</b>";
  if (on.italic) tags += "</em>";
  if (on.underline) tags += "</u>";
  return tags;
}

}  // namespace

// kSection, the line break code, becomes "<br>" and '~' becomes "&nbsp;"; every other character
// gives null.
const char* PageControlCode(char code) {
  if (code == kSection) return kBreak;
  if (code == '~') return "&nbsp;";
  return nullptr;
}

void BeginPage(Game& g) {
  const GameSession& s = g.s;
  const TextState& t = s.text;
  const Styles styles = TextStyles(t);
  // The head's styles are closed at the end in the order they were opened.
  g.web.closingTags = ClosingTags(styles, Order::AsOpened);
  // Nine lines. The body tag is split over two of them, and the last one opens the font and the
  // styles and is left open until the page ends. The head's font size is one and a half times the
  // text size, by integer division: 11 gives 11 + 5 = 16px, and 16 gives 24px.
  g.web.lines = {
      "<!DOCTYPE html>",
      "<head>",
      "<title>Orbelin: " + s.Def(def::GameName) + "</title>",
      kCompatible,
      "</head>",
      "<body bgcolor=#" + t.background + " text=#" + t.textColour + " link=#" + t.linkColour +
          " vlink=#" + t.visitedColour,
      " alink=#FFFF00 leftmargin=10 topmargin=0 marginwidth=0 marginheight=0 >",
      "<div style=" + kQuote + "margin-right:10px;" + kQuote + ">",
      "<font face=" + t.fontName + " color=#" + t.textColour + " style=" + kQuote + "font-size:" +
          IntText(t.fontSize + t.fontSize / 2) + "px; " + kQuote + ">" + OpeningTags(styles),
  };
}

std::string EmptyPageHtml(const GameSession& s, const std::string& colour) {
  // The colour is written as given, with no '#' put before it, unlike the head's colours.
  return "<!DOCTYPE html><head><title>Orbelin: " + s.Def(def::GameName) + "</title>" + kCompatible +
         "</head>" + "<body  bgcolor=" + colour +
         " text=#FFFF00 link=#FFFF00 vlink=#FFFF00 alink=#FFFF00 leftmargin=0 topmargin=0 "
         "marginwidth=0 marginheight=0 >" +
         "</body>" + "</html>";
}

void ShowEmptyPage(Game& g, const std::string& colour) {
  ShowHtml(g, EmptyPageHtml(g.s, colour));
  g.DeliverPendingEvents();
}

void AddPageLine(Game& g, const std::string& text) { Add(g, text); }

void AddPageBreak(Game& g) { Add(g, kBreak); }

void AddPageText(Game& g, const std::string& text, const std::string& colour,
                 const std::string& size, const std::string& style) {
  const TextState& ts = g.s.text;
  const Styles styles = ReadStyleLetters(style);
  // An empty size falls back to the plain font size, not the head's larger one; a given size is
  // followed by px. The styles come from the letters passed, not from the text settings.
  Add(g, "<font face=" + ts.fontName + " color=#" + colour +
             " style=\"font-Size:" + (size.empty() ? IntText(ts.fontSize) : size) + "px; \">" +
             OpeningTags(styles) + text + ClosingTags(styles, Order::Reversed) + "</font>");
}

void AddPagePicture(Game& g, const std::string& name, const std::string& width,
                    const std::string& height, const std::string& align) {
  // The blank after border=0 leaves room for the align attribute that Aligned adds before the
  // closing ">".
  Add(g, Aligned(Image(g, name) + " width=" + width + " height=" + height + " border=0 ", align));
}

void AddPageScreenPicture(Game& g, const std::string& name, const std::string& script) {
  // Only a width is given, the ScreenWidth definition in px, and this tag is closed here, unlike
  // the other users of Image.
  const std::string img = Image(g, name) + " width=" + g.s.Def(def::ScreenWidth) + "px border=0>";
  Add(g, script.empty() ? img : ScriptLink(script) + img + "</a>");
}

void AddPageLinkPicture(Game& g, const std::string& target, const std::string& name,
                        const std::string& widthPart, const std::string& heightPart,
                        const std::string& align) {
  // With no target there is no anchor: only the picture is written.
  const std::string open = target.empty() ? "" : ScriptLink(target);
  const std::string close = target.empty() ? "" : "</a>";
  // The anchor closes after Aligned, so with "center" the "</a>" comes after the "</div>".
  Add(g, Aligned(open + Image(g, name) + widthPart + heightPart + " border=0 ", align) + close);
}

void AddPageLinkText(Game& g, const std::string& target, const std::string& text) {
  const TextState& t = g.s.text;
  const Styles styles = TextStyles(t);
  // Unlike AddPageText, the size gets no px and no semicolon, and the styles come from the text
  // settings.
  std::string line = "<font face=" + t.fontName + " color=#" + t.textColour +
                     " style=\"Font-Size:" + IntText(t.fontSize) + "\">" + OpeningTags(styles);
  if (!target.empty()) line += ScriptLink(target);
  // The anchor opens after the style tags and closes after "</font>".
  line += text + ClosingTags(styles, Order::Reversed) + "</font>";
  if (!target.empty()) line += "</a>";
  Add(g, line);
}

void AddPageObjectTitle(Game& g, const std::string& colour, const std::string& name) {
  Add(g, "<font color=#" + colour + " style=\"font-size:1.3em; \">" + name + "</font>");
}

void AddPageObjectDescription(Game& g, const std::string& description) {
  Add(g, description + "<br>");
}

void AddPageObjectPicture(Game& g, const std::string& picture, int width, int height,
                          const std::string& align) {
  std::string line =
      Image(g, picture) + " width=" + IntText(width) + " height=" + IntText(height) + " border=0 ";
  // An empty align adds nothing; any other text is written as the align attribute.
  if (!align.empty()) line += "align=" + align;
  Add(g, line + ">");
}

void AddPageObjectGridStart(Game& g, int width, int height, int top, int left) {
  Add(g, "<div style=\"width:" + IntText(width) + "px; height:" + IntText(height) +
             "px; position:absolute; top:" + IntText(top) + "px; left:" + IntText(left) + "px;\">");
}

void AddPageObjectGridPicture(Game& g, const std::string& key, const std::string& picture,
                              int size) {
  // The anchor and the picture are two separate lines, and the picture's line closes the anchor.
  Add(g, ScriptLink(key));
  Add(g, Image(g, picture) + " width=" + IntText(size) + " height=" + IntText(size) +
             " border=0></a>");
}

void AddPageObjectGridRowEnd(Game& g) { Add(g, "<br>"); }
void AddPageObjectGridEnd(Game& g) { Add(g, "</div>"); }

std::string ObjectLinkText(const std::string& key, const std::string& description) {
  // The text is returned rather than added, so the caller places it inside a line itself.
  return ScriptLink(key) + description + "</a>";
}

}  // namespace kv
