/*
 * Builds two editor syntax definitions for the script language from one Dispatch catalogue: a
 * TextMate grammar as JSON through nlohmann's ordered_json, and a KSyntaxHighlighting definition
 * as XML assembled by string appends. Both take their patterns from the same regular expressions
 * and from one alternation of command words, so the two editors mark the same things.
 * GrammarCommand picks the format from its argument and prints it. The output must stay byte for
 * byte the same for the same catalogue, because the tests compare it with the committed editor
 * files.
 */
#include "tools/kvtool/grammar.h"

#include <algorithm>
#include <iostream>
#include <nlohmann/json.hpp>

#include "engine/strings.h"
#include "world/game.h"

namespace kv {

namespace {

// Every command word as one regular expression alternative, longest first so
// that "reg=" is not taken for "reg".
std::string WordAlternatives(const Dispatch& words) {
  std::vector<std::string> list;
  // Each word is converted from CP1252 to UTF-8, since both grammars are written in UTF-8.
  for (const Command* row : words.Rows()) list.push_back(Cp1252ToUtf8(row->word));
  // stable_sort keeps the catalogue's order among words of equal length, so the alternation, and
  // with it the whole output, is the same on every run.
  std::stable_sort(list.begin(), list.end(),
                   [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
  std::string out;
  for (const std::string& w : list) {
    if (!out.empty()) out += '|';
    for (char c : w) {
      // Regex metacharacters, plus '/', '#' and '-', get a backslash. For example, "msg+" becomes
      // "msg\+", while "reg=" stays as written.
      if (std::string_view("\\^$.|?*+()[]{}/#-").find(c) != std::string_view::npos) out += '\\';
      out += c;
    }
  }
  return out;
}

// Escapes the four characters that would break a double-quoted XML attribute. For example,
// "(?<![\w#])" becomes "(?&lt;![\w#])". Apostrophes are left as they are, because every attribute
// here is quoted with double quotes.
std::string XmlEscaped(const std::string& s) {
  std::string out;
  for (char c : s) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// What both grammars mark, as regular expressions. A statement begins a
// line, after blanks and an optional "|"; a command word ends at a blank or
// the line's end.
constexpr const char* kComment = "^\\s*[/;].*$";
constexpr const char* kLabel = "^\\s*:.*$";
constexpr const char* kParameter = "#[0-9]+";
// The lookbehind and lookahead reject digits that touch a word character or follow '#'. So in "#12
// x9" nothing is a number, while both "12" and "-3" in "reg= 12,-3" are.
constexpr const char* kNumber = "(?<![\\w#])-?[0-9]+(?!\\w)";
constexpr const char* kControl = "[\u00A7~^]";
// A quote opens a text at a statement's start or an argument's start; an
// apostrophe inside a word is no quote.
constexpr const char* kTextStart = "(?:^\\s*\\|?\\s*|(?<=[ ,]))'";

}  // namespace

// ordered_json keeps keys in insertion order, so dump gives a stable text. The parameter and
// control rules are built once and used both in the repository and inside quoted text.
std::string TextMateGrammar(const Dispatch& words) {
  using nlohmann::ordered_json;
  const ordered_json parameter = {{"name", "variable.parameter.register.kelvoria"},
                                  {"match", kParameter}};
  const ordered_json control = {{"name", "constant.character.escape.kelvoria"},
                                {"match", kControl}};
  // The top-level "patterns" go from comment and label to text, then command, parameter and
  // number. TextMate takes the earliest match on a line, and on a tie the first rule listed.
  ordered_json g = {
      {"$schema", "https://raw.githubusercontent.com/martinring/tmlanguage/master/tmlanguage.json"},
      {"name", "Kelvoria script"},
      {"scopeName", "source.kelvoria"},
      {"fileTypes", {"scx"}},
      {"patterns",
       {{{"include", "#comment"}},
        {{"include", "#label"}},
        {{"include", "#text"}},
        {{"include", "#command"}},
        {{"include", "#parameter"}},
        {{"include", "#number"}}}},
      {"repository",
       {{"comment", {{"name", "comment.line.kelvoria"}, {"match", kComment}}},
        {"label", {{"name", "entity.name.label.kelvoria"}, {"match", kLabel}}},
        // Quoted text runs on over the next lines up to its closing quote.
        {"text",
         {{"name", "string.quoted.single.kelvoria"},
          {"begin", kTextStart},
          {"end", "'"},
          {"patterns", {parameter, control}}}},
        {"command",
         {{"match", "^(\\s*\\|?\\s*)(" + WordAlternatives(words) + ")(?=\\s|$)"},
          {"captures", {{"2", {{"name", "keyword.control.command.kelvoria"}}}}}}},
        {"parameter", parameter},
        {"number", {{"name", "constant.numeric.kelvoria"}, {"match", kNumber}}}}}};
  // The trailing newline makes the output end exactly as the committed file does.
  return g.dump(2) + "\n";
}

std::string KSyntaxDefinition(const Dispatch& words) {
  std::string x;
  x += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  x += "<!DOCTYPE language>\n";
  x += "<!-- Written by `kvtool grammar ksyntax` from the catalogue of command words. -->\n";
  x += "<language name=\"Kelvoria\" section=\"Scripts\" version=\"1\" kateversion=\"5.0\" "
       "extensions=\"*.scx\" casesensitive=\"1\" license=\"MIT\">\n";
  x += "  <highlighting>\n";
  x += "    <contexts>\n";
  x += "      <context name=\"Line\" attribute=\"Normal Text\" lineEndContext=\"#stay\">\n";
  x += "        <RegExpr attribute=\"Comment\" String=\"" + XmlEscaped(kComment) + "\"/>\n";
  x += "        <RegExpr attribute=\"Label\" String=\"" + XmlEscaped(kLabel) + "\"/>\n";
  // Unlike in TextMate, the word is capture group 1 here, because no group is put around the
  // leading blanks.
  x += "        <RegExpr attribute=\"Command Word\" String=\"" +
       XmlEscaped("^\\s*\\|?\\s*(" + WordAlternatives(words) + ")(?=\\s|$)") + "\"/>\n";
  // Matching the opening quote switches to the "Text" context.
  x += "        <RegExpr attribute=\"Text\" String=\"" + XmlEscaped(kTextStart) +
       "\" context=\"Text\"/>\n";
  x += "        <RegExpr attribute=\"Parameter\" String=\"" + XmlEscaped(kParameter) + "\"/>\n";
  x += "        <RegExpr attribute=\"Number\" String=\"" + XmlEscaped(kNumber) + "\"/>\n";
  x += "      </context>\n";
  // Quoted text runs on over the next lines up to its closing quote.
  x += "      <context name=\"Text\" attribute=\"Text\" lineEndContext=\"#stay\">\n";
  // Only a closing apostrophe pops back to "Line". Because of lineEndContext "#stay", an unclosed
  // text carries on over the following lines.
  x += "        <DetectChar attribute=\"Text\" char=\"'\" context=\"#pop\"/>\n";
  x += "        <RegExpr attribute=\"Parameter\" String=\"" + XmlEscaped(kParameter) + "\"/>\n";
  x += "        <RegExpr attribute=\"Control\" String=\"" + XmlEscaped(kControl) + "\"/>\n";
  x += "      </context>\n";
  x += "    </contexts>\n";
  x += "    <itemDatas>\n";
  x += "      <itemData name=\"Normal Text\" defStyleNum=\"dsNormal\"/>\n";
  x += "      <itemData name=\"Comment\" defStyleNum=\"dsComment\"/>\n";
  x += "      <itemData name=\"Label\" defStyleNum=\"dsFunction\"/>\n";
  x += "      <itemData name=\"Command Word\" defStyleNum=\"dsKeyword\"/>\n";
  x += "      <itemData name=\"Text\" defStyleNum=\"dsString\"/>\n";
  x += "      <itemData name=\"Parameter\" defStyleNum=\"dsVariable\"/>\n";
  x += "      <itemData name=\"Number\" defStyleNum=\"dsDecVal\"/>\n";
  x += "      <itemData name=\"Control\" defStyleNum=\"dsSpecialChar\"/>\n";
  x += "    </itemDatas>\n";
  x += "  </highlighting>\n";
  x += "  <general>\n";
  x += "    <comments>\n";
  x += "      <comment name=\"singleLine\" start=\"/\"/>\n";
  x += "    </comments>\n";
  x += "  </general>\n";
  x += "</language>\n";
  return x;
}

int GrammarCommand(int argc, char** argv) {
  // Exactly "kvtool grammar KIND" is accepted. Any other argument count leaves kind empty, which
  // leads to the usage message and exit code 2.
  const std::string kind = argc == 3 ? argv[2] : "";
  if (kind == "textmate") {
    std::cout << TextMateGrammar(GameCommands());
  } else if (kind == "ksyntax") {
    std::cout << KSyntaxDefinition(GameCommands());
  } else {
    std::cerr << "usage: kvtool grammar textmate|ksyntax\n";
    return 2;
  }
  return 0;
}

}  // namespace kv
