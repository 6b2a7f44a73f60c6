/*
 * Writes the head of the mode-2 page into the session's webTxt lines from the current text
 * settings, and keeps the closing tags of the active styles in closingTags.
 */
#include "screens/webpage.h"

#include "world/game.h"

namespace kv {

void BeginPage(Game& g) {
  GameSession& s = g.s;
  const TextState& t = s.text;
  const std::string q = "\"";
  s.webTxt.clear();
  s.closingTags.clear();

  std::string styles;
  // Each active style adds its opening tag here and its closing tag to closingTags, both in bold,
  // italic, underline order.
  if (t.bold) styles += "<b>";
  if (t.italic) styles += "<em>";
  if (t.underline) styles += "<u>";
  if (t.bold) s.closingTags += "</b>";
  if (t.italic) s.closingTags += "</em>";
  if (t.underline) s.closingTags += "</u>";

  // The font size is written as 1.5 times the setting using integer division: 10 gives 15px, 11
  // gives 16px.
  s.webTxt = {
      "<!DOCTYPE html>",
      "<head>",
      "<title>Orbelin: " + s.Def(def::GameName) + "</title>",
      "<meta http-equiv=" + q + "X-UA-Compatible" + q + " content=" + q + "ie=edge" + q + ">",
      "</head>",
      "<body bgcolor=#" + t.background + " text=#" + t.textColour + " link=#" + t.linkColour +
          " vlink=#" + t.visitedColour,
      " alink=#FFFF00 leftmargin=10 topmargin=0 marginwidth=0 marginheight=0 >",
      "<div style=" + q + "margin-right:10px;" + q + ">",
      "<font face=" + t.fontName + " color=#" + t.textColour + " style=" + q + "font-size:" +
          IntText(t.fontSize + t.fontSize / 2) + "px; " + q + ">" + styles,
  };
}

}  // namespace kv
