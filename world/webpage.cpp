#include "world/webpage.h"

#include "world/game.h"

namespace kv {

namespace {

const std::string kQuote = "\"";
const std::string kCompatible = "<meta http-equiv=\"X-UA-Compatible\" content=\"ie=edge\">";

std::string ScriptLink(const std::string& target) { return "<a href=Scp=" + target + ">"; }

std::string Image(const Game& g, const std::string& name) {
  return "<img src=" + g.s.gameFolderUrl + name;
}

// "left" and "right" become an attribute of the picture; "center" puts the
// picture in a centred block. The tag is closed here.
std::string Aligned(std::string line, const std::string& align) {
  if (align == "left" || align == "right")
    line += "align=" + align;
  else if (align == "center")
    line = "<div align=center>" + line + "></div";
  return line + ">";
}

void Add(Game& g, std::string line) { g.s.webTxt.push_back(std::move(line)); }

}  // namespace

void BeginPage(Game& g) {
  GameSession& s = g.s;
  const TextState& t = s.text;
  s.webTxt.clear();
  s.closingTags.clear();

  std::string styles;
  if (t.bold) styles += "<b>";
  if (t.italic) styles += "<em>";
  if (t.underline) styles += "<u>";
  if (t.bold) s.closingTags += "</b>";
  if (t.italic) s.closingTags += "</em>";
  if (t.underline) s.closingTags += "</u>";

  s.webTxt = {
      "<!DOCTYPE html>",
      "<head>",
      "<title>Orbelin: " + s.Def(def::GameName) + "</title>",
      kCompatible,
      "</head>",
      "<body bgcolor=#" + t.background + " text=#" + t.textColour + " link=#" + t.linkColour +
          " vlink=#" + t.visitedColour,
      " alink=#FFFF00 leftmargin=10 topmargin=0 marginwidth=0 marginheight=0 >",
      "<div style=" + kQuote + "margin-right:10px;" + kQuote + ">",
      "<font face=" + t.fontName + " color=#" + t.textColour + " style=" + kQuote +
          "font-size:" + IntText(t.fontSize + t.fontSize / 2) + "px; " + kQuote + ">" + styles,
  };
}

std::string EmptyPageHtml(const GameSession& s, const std::string& colour) {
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

void AddPageBreak(Game& g) { Add(g, "<br>"); }

void AddPageText(Game& g, const std::string& text, const std::string& colour,
                 const std::string& size, const std::string& style) {
  const TextState& ts = g.s.text;
  const bool b = !style.empty() && style[0] == 'B';
  const bool i = style.size() > 1 && style[1] == 'I';
  const bool u = style.size() > 2 && style[2] == 'U';
  std::string line = "<font face=" + ts.fontName + " color=#" + colour +
                     " style=\"font-Size:" + (size.empty() ? IntText(ts.fontSize) : size) +
                     "px; \">";
  if (b) line += "<b>";
  if (i) line += "<em>";
  if (u) line += "<u>";
  line += text;
  if (u) line += "</u>";
  if (i) line += "</em>";
  if (b) line += "</b>";
  Add(g, line + "</font>");
}

void AddPagePicture(Game& g, const std::string& name, const std::string& width,
                    const std::string& height, const std::string& align) {
  Add(g, Aligned(Image(g, name) + " width=" + width + " height=" + height + " border=0 ", align));
}

void AddPageScreenPicture(Game& g, const std::string& name, const std::string& script) {
  const std::string img = Image(g, name) + " width=" + g.s.Def(def::ScreenWidth) + "px border=0>";
  Add(g, script.empty() ? img : ScriptLink(script) + img + "</a>");
}

void AddPageLinkPicture(Game& g, const std::string& target, const std::string& name,
                        const std::string& widthPart, const std::string& heightPart,
                        const std::string& align) {
  const std::string open = target.empty() ? "" : ScriptLink(target);
  const std::string close = target.empty() ? "" : "</a>";
  Add(g, Aligned(open + Image(g, name) + widthPart + heightPart + " border=0 ", align) + close);
}

void AddPageLinkText(Game& g, const std::string& target, const std::string& text) {
  const TextState& t = g.s.text;
  std::string line = "<font face=" + t.fontName + " color=#" + t.textColour +
                     " style=\"Font-Size:" + IntText(t.fontSize) + "\">";
  if (t.bold) line += "<b>";
  if (t.italic) line += "<em>";
  if (t.underline) line += "<u>";
  if (!target.empty()) line += ScriptLink(target);
  line += text;
  if (t.underline) line += "</u>";
  if (t.italic) line += "</em>";
  if (t.bold) line += "</b>";
  line += "</font>";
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
  if (!align.empty()) line += "align=" + align;
  Add(g, line + ">");
}

void AddPageObjectGridStart(Game& g, int width, int height, int top, int left) {
  Add(g, "<div style=\"width:" + IntText(width) + "px; height:" + IntText(height) +
             "px; position:absolute; top:" + IntText(top) + "px; left:" + IntText(left) + "px;\">");
}

void AddPageObjectGridPicture(Game& g, const std::string& key, const std::string& picture,
                              int size) {
  Add(g, ScriptLink(key));
  Add(g, Image(g, picture) + " width=" + IntText(size) + " height=" + IntText(size) +
             " border=0></a>");
}

void AddPageObjectGridRowEnd(Game& g) { Add(g, "<br>"); }
void AddPageObjectGridEnd(Game& g) { Add(g, "</div>"); }

std::string ObjectLinkText(const std::string& key, const std::string& description) {
  return ScriptLink(key) + description + "</a>";
}

}  // namespace kv
