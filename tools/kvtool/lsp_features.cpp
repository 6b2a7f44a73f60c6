// What the server tells about a place of a script: completion, hover, go to
// definition and the script's labels. A line is read as the executor reads
// it (a command word, then its arguments between commas, or the whole rest
// for a word that takes its line), and each argument means what its word's
// row in the catalogue says.
#include <algorithm>
#include <filesystem>
#include <set>

#include <QUrl>

#include "engine/linefile.h"
#include "tools/kvtool/lsp.h"

namespace kv::lsp {

namespace {

// A span of one line: byte columns from start up to but not including end, and the text between
// them. Columns count bytes of the Windows-1252 line; Range turns them into the protocol's UTF-16
// columns.
struct Piece {
  size_t start = 0, end = 0;  // byte columns of the Windows-1252 line
  std::string text;
};

// A command line, or the command that a condition runs.
struct Statement {
  Piece word;
  // Null when the word is in no row of the dispatch table. Such a statement still has its word and
  // arguments, but FormOf gives no shape for them.
  const Command* row = nullptr;
  std::vector<Piece> args;
};

// Skips blanks (every byte up to 32) and one leading '|' with the blanks after it. A line that is
// then empty or starts with ':', '/', ';' or a quote is no statement. For "hud= 10,abc" the word
// is "hud=" at 0..4 and the arguments are "10" at 5..7 and "abc" at 8..11.
std::optional<Statement> ParseStatement(const std::string& line, const Dispatch& words) {
  size_t i = 0;
  const auto skipBlanks = [&] {
    while (i < line.size() && static_cast<unsigned char>(line[i]) <= 32) ++i;
  };
  skipBlanks();
  if (i < line.size() && line[i] == '|') {
    ++i;
    skipBlanks();
  }
  if (i >= line.size() || line[i] == ':' || line[i] == '/' || line[i] == ';' || line[i] == '\'')
    return std::nullopt;
  Statement st;
  // Only a space ends the word; a tab inside the word stays part of it.
  size_t blank = line.find(' ', i);
  // The statement's end as the executor trims it.
  size_t end = line.size();
  while (end > i && static_cast<unsigned char>(line[end - 1]) <= 32) --end;
  st.word = {i, std::min(blank, end), line.substr(i, std::min(blank, end) - i)};
  st.row = words.Row(st.word.text);
  // No space before the trimmed end, so this is a word alone with no arguments.
  if (blank == std::string::npos || blank >= end) return st;
  size_t at = blank + 1;
  // A word whose shape takes its line gets the whole rest as one argument, commas included.
  if (st.row && st.row->shape.TakesLine()) {
    st.args.push_back({at, end, line.substr(at, end - at)});
    return st;
  }
  // At most nine arguments. A comma past the trimmed end is ignored, and "a," gives a last empty
  // argument at the end.
  while (st.args.size() < 9) {
    size_t comma = line.find(',', at);
    size_t stop = comma == std::string::npos || comma > end ? end : comma;
    st.args.push_back({at, stop, line.substr(at, stop - at)});
    if (stop == end) break;
    at = stop + 1;
  }
  return st;
}

// The argument shape of a statement: the form its arguments select.
const Form* FormOf(const Statement& st) {
  // Null only for an unknown word. When Select accepts no form of the written texts, the first
  // form is used, so a statement with wrong arguments is still read by some shape.
  if (!st.row) return nullptr;
  std::vector<std::string_view> written;
  for (const Piece& p : st.args) written.push_back(p.text);
  if (const Form* f = st.row->shape.Select(written)) return f;
  return &st.row->shape.forms().front();
}

// What the place at a column is: the command word of a statement, or its
// argument k; a condition's command is followed into that command.
struct Place {
  Statement st;
  int arg = -1;                // -1: the command word
  const Arg* shape = nullptr;  // the argument's shape, when known
};

// A column before the word gives nothing, and one inside the word or at its end gives the word.
// Otherwise argument k is the last one that ends before the column, stopping early at a command
// argument. A column past every argument falls in the last one.
std::optional<Place> PlaceAt(const std::string& line, size_t column, const Dispatch& words) {
  std::optional<Statement> st = ParseStatement(line, words);
  if (!st || column < st->word.start) return std::nullopt;
  for (;;) {
    if (column <= st->word.end) return Place{*st, -1, nullptr};
    const Form* form = FormOf(*st);
    // Past the word but before any argument: the first argument, being written.
    if (st->args.empty()) st->args.push_back({column, column, ""});
    const auto shapeOf = [form](int k) {
      return form && k < static_cast<int>(form->args.size()) ? &form->args[k] : nullptr;
    };
    int k = 0;
    // A condition's command takes the rest of the line: no argument after it is its own.
    while (k + 1 < static_cast<int>(st->args.size()) && column > st->args[k].end &&
           !(shapeOf(k) && shapeOf(k)->kind == Arg::Kind::Command))
      ++k;
    const Arg* shape = shapeOf(k);
    // When argument k is a command, it becomes the word of an inner statement and the arguments
    // after it become that statement's arguments. These are not split again, and the loop reads
    // the place inside the inner statement.
    if (!shape || shape->kind != Arg::Kind::Command) return Place{*st, k, shape};
    // A condition: argument k is a word and the arguments after it are its own.
    Statement inner;
    inner.word = st->args[k];
    inner.row = words.Row(inner.word.text);
    inner.args.assign(st->args.begin() + k + 1, st->args.end());
    *st = inner;
  }
}

// The text from the last dot on, lower-cased in ASCII, so "Casa.JPG" gives ".jpg". A name with no
// dot gives "".
std::string Extension(const std::string& name) {
  size_t dot = name.rfind('.');
  std::string ext = dot == std::string::npos ? "" : name.substr(dot);
  for (char& c : ext)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return ext;
}

bool IsPicture(const std::string& n) {
  const std::string e = Extension(n);
  return e == ".png" || e == ".jpg" || e == ".jpeg" || e == ".bmp" || e == ".gif";
}
// ".wav" counts both as a sound and as music.
bool IsSound(const std::string& n) { return Extension(n) == ".wav"; }
bool IsMusic(const std::string& n) {
  const std::string e = Extension(n);
  return e == ".mp3" || e == ".wav" || e == ".mid" || e == ".ogg";
}

// A name with no dot comes back whole, because substr with npos takes everything.
std::string StripExtension(const std::string& n) { return n.substr(0, n.rfind('.')); }

// Gives the text after ':' of each trimmed label line, in file order with duplicates kept. A bare
// ":" gives an empty label.
std::vector<std::string> Labels(const Lines& lines) {
  std::vector<std::string> out;
  for (const std::string& l : lines) {
    const std::string t = Trim(l);
    if (StartsWith(t, ":")) out.push_back(t.substr(1));
  }
  return out;
}

// Returns the zero-based line index, or -1 when no line matches.
int LabelLine(const Lines& lines, const std::string& label) {
  // The first equal line wins, as for a jump.
  for (size_t i = 0; i < lines.size(); ++i)
    if (Trim(lines[i]) == ":" + label) return static_cast<int>(i);
  return -1;
}

// Completion items kinds of the protocol.
constexpr int kKeyword = 14, kFile = 17, kReference = 18, kValue = 12;

// Names and details are Windows-1252 and are converted to UTF-8 for the protocol. An empty detail
// is left out.
json Item(const std::string& label, int kind, const std::string& detail = "") {
  json item = {{"label", Cp1252ToUtf8(label)}, {"kind", kind}};
  if (!detail.empty()) item["detail"] = Cp1252ToUtf8(detail);
  return item;
}

// One keyword item per row of the dispatch table: its usage lines as detail and its description as
// documentation.
json WordItems(const Dispatch& words) {
  json items = json::array();
  for (const Command* row : words.Rows()) {
    json item = Item(row->word, kKeyword, WordUsage(*row));
    item["documentation"] = Cp1252ToUtf8(row->description);
    items.push_back(item);
  }
  return items;
}

// The byte columns belong to doc.lines[line] and are measured against doc.utf8[line]. MakeDocument
// gives both from the same split, so the two lines hold the same characters.
json Range(const Document& doc, int line, size_t start, size_t end) {
  const std::string& u = doc.utf8[line];
  return {{"start", {{"line", line}, {"character", Utf16Column(u, start)}}},
          {"end", {{"line", line}, {"character", Utf16Column(u, end)}}}};
}

json Location(const std::string& uri, int line) {
  return {{"uri", uri},
          {"range",
           {{"start", {{"line", line}, {"character", 0}}},
            {"end", {{"line", line}, {"character", 0}}}}}};
}

// Splits at '|' and drops empty pieces: "regs|objs" gives two words, "a||b" gives "a" and "b", and
// "" gives none.
std::vector<std::string> SplitWords(const std::string& words) {
  std::vector<std::string> out;
  for (size_t start = 0; start < words.size();) {
    size_t bar = words.find('|', start);
    if (bar == std::string::npos) bar = words.size();
    if (bar > start) out.push_back(words.substr(start, bar - start));
    start = bar + 1;
  }
  return out;
}

}  // namespace

// One line per form: the word, a space, then each argument's Usage joined by commas. The lines are
// joined by newlines.
std::string WordUsage(const Command& row) {
  std::string usage;
  for (const Form& form : row.shape.forms()) {
    if (!usage.empty()) usage += "\n";
    usage += row.word;
    for (size_t i = 0; i < form.args.size(); ++i)
      usage += (i == 0 ? " " : ",") + form.args[i].Usage();
  }
  return usage;
}

// Needs open to be set, as Files does. An open document wins over the file on disk, so features
// see unsaved text. ReadLines' result is not checked.
Lines Workspace::ScriptLines(const std::string& name) const {
  if (auto it = open->find(name); it != open->end()) return it->second.lines;
  Lines lines;
  ReadLines(folder + name, lines);
  return lines;
}

// Percent-encodes the whole address.
std::string Workspace::Uri(const std::string& name) const {
  return QUrl::fromLocalFile(QString::fromStdString(folder + name))
      .toString(QUrl::FullyEncoded)
      .toStdString();
}

// A folder that cannot be listed sets ec and ends the listing without throwing, and the open
// documents are still added. The set sorts the names and removes duplicates.
std::vector<std::string> Workspace::Files() const {
  std::set<std::string> names;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(folder, ec))
    if (e.is_regular_file(ec)) names.insert(e.path().filename().string());
  for (const auto& [name, doc] : *open) names.insert(name);
  return {names.begin(), names.end()};
}

// An out-of-range line gives an empty list. Otherwise the cursor's UTF-16 column is turned into a
// byte column, and PlaceAt decides: either every command word, or the files and words that the
// argument's kind accepts.
json Completion(const Workspace& ws, const Document& doc, int line, size_t utf16Column) {
  if (line < 0 || line >= static_cast<int>(doc.lines.size())) return json::array();
  const std::string& text = doc.lines[line];
  const size_t column = ByteColumn(doc.utf8[line], utf16Column);
  // At the start of a line, or on the command word being written: every
  // command word.
  std::optional<Place> at = PlaceAt(text, column, *ws.words);
  if (!at) {
    // No statement at the cursor: only blank text before it, as on an empty line, gets every word.
    // A comment or label gets nothing.
    if (Trim(std::string_view(text).substr(0, column)).empty()) return WordItems(*ws.words);
    return json::array();
  }
  if (at->arg < 0) return WordItems(*ws.words);
  // An argument beyond its form's list, or of an unknown word, has no shape and gets nothing.
  if (!at->shape) return json::array();
  json items = json::array();
  // Scripts and object files are named without their extension in arguments, so their names are
  // stripped. Definition adds ".scx" or ".obj" back.
  const auto files = [&](bool (*keep)(const std::string&), bool stripped, int kind) {
    for (const std::string& f : ws.Files())
      if (keep(f)) items.push_back(Item(stripped ? StripExtension(f) : f, kind));
  };
  const auto scripts = [](const std::string& f) { return Extension(f) == ".scx"; };
  const auto objects = [](const std::string& f) { return Extension(f) == ".obj"; };
  const auto any = [](const std::string&) { return true; };
  const Arg& arg = *at->shape;
  switch (arg.kind) {
    case Arg::Kind::Label:
      for (const std::string& l : Labels(doc.lines)) items.push_back(Item(l, kReference));
      break;
    case Arg::Kind::Subroutine:
      // A subroutine is either ":label" of this script or a script name; Definition tells the two
      // apart by the leading ':'.
      for (const std::string& l : Labels(doc.lines)) items.push_back(Item(":" + l, kReference));
      files(scripts, true, kFile);
      break;
    case Arg::Kind::Script:
    case Arg::Kind::LinkTarget:
    case Arg::Kind::CommandTable:
      files(scripts, true, kFile);
      break;
    case Arg::Kind::Picture:
    case Arg::Kind::PictureOrText:
    case Arg::Kind::BmpPicture:
    case Arg::Kind::PanelPicture:
      files(IsPicture, false, kFile);
      break;
    case Arg::Kind::Sound:
      files(IsSound, false, kFile);
      break;
    case Arg::Kind::Music:
      files(IsMusic, false, kFile);
      break;
    case Arg::Kind::ObjectFile:
      files(objects, true, kFile);
      break;
    case Arg::Kind::File:
      files(any, false, kFile);
      break;
    default:
      break;
  }
  // Words an argument takes besides its kind ("regs|objs", "on").
  for (const std::string& w : SplitWords(arg.words)) items.push_back(Item(w, kValue));
  return items;
}

// Hover is given only on a known command word: its usage in a code block, then its description,
// over the word's span.
json Hover(const Workspace& ws, const Document& doc, int line, size_t utf16Column) {
  if (line < 0 || line >= static_cast<int>(doc.lines.size())) return nullptr;
  const size_t column = ByteColumn(doc.utf8[line], utf16Column);
  std::optional<Place> at = PlaceAt(doc.lines[line], column, *ws.words);
  if (!at || at->arg >= 0 || !at->st.row) return nullptr;
  const Command& row = *at->st.row;
  const std::string text = "```\n" + WordUsage(row) + "\n```\n" + std::string(row.description);
  return {{"contents", {{"kind", "markdown"}, {"value", Cp1252ToUtf8(text)}}},
          {"range", Range(doc, line, at->st.word.start, at->st.word.end)}};
}

json Definition(const Workspace& ws, const Document& doc, int line, size_t utf16Column) {
  if (line < 0 || line >= static_cast<int>(doc.lines.size())) return nullptr;
  const size_t column = ByteColumn(doc.utf8[line], utf16Column);
  std::optional<Place> at = PlaceAt(doc.lines[line], column, *ws.words);
  if (!at || at->arg < 0 || !at->shape) return nullptr;
  const std::string name = Trim(at->st.args[at->arg].text);
  // A name starting with '#' is a register's value, not a file or label, so it has no target.
  if (name.empty() || name[0] == '#') return nullptr;  // a register's value
  const auto label = [&](const std::string& l) -> json {
    int n = LabelLine(doc.lines, l);
    return n < 0 ? json(nullptr) : Location(ws.Uri(doc.name), n);
  };
  const auto file = [&](const std::string& f) -> json {
    const auto all = ws.Files();
    return std::find(all.begin(), all.end(), f) == all.end() ? json(nullptr)
                                                             : Location(ws.Uri(f), 0);
  };
  switch (at->shape->kind) {
    case Arg::Kind::Label:
      return label(name);
    case Arg::Kind::Subroutine:
      return name[0] == ':' ? label(name.substr(1)) : file(name + ".scx");
    case Arg::Kind::Script:
    case Arg::Kind::LinkTarget:
    case Arg::Kind::CommandTable:
      // Link parameters follow the script's name after "&".
      return file(name.substr(0, name.find('&')) + ".scx");
    case Arg::Kind::ObjectFile:
      return file(name + ".obj");
    case Arg::Kind::Picture:
    case Arg::Kind::PictureOrText:
    case Arg::Kind::BmpPicture:
    case Arg::Kind::PanelPicture:
    case Arg::Kind::Sound:
    case Arg::Kind::Music:
    case Arg::Kind::File:
      return file(name);
    default:
      return nullptr;
  }
}

// Each label line becomes a symbol of kind 12 whose range covers the whole line. A bare ":" keeps
// ":" as its name so the name is never empty.
json DocumentSymbols(const Document& doc) {
  constexpr int kFunction = 12;
  json symbols = json::array();
  for (size_t i = 0; i < doc.lines.size(); ++i) {
    const std::string t = Trim(doc.lines[i]);
    if (!StartsWith(t, ":")) continue;
    const json range = Range(doc, static_cast<int>(i), 0, doc.lines[i].size());
    symbols.push_back({{"name", Cp1252ToUtf8(t.substr(1).empty() ? ":" : t.substr(1))},
                       {"kind", kFunction},
                       {"range", range},
                       {"selectionRange", range}});
  }
  return symbols;
}

}  // namespace kv::lsp
