// The lint's driver and the checks of the folder's files: line ends and
// character set of every text file, the definitions, the four game files and
// the objects. Scripts and command tables are checked in lint_scripts.cpp.
#include "world/lint.h"

#include <algorithm>
#include <filesystem>

#include "engine/defaults.h"
#include "engine/linefile.h"
#include "engine/session.h"
#include "screens/colours.h"
#include "world/game.h"
#include "world/lint_game.h"

namespace kv {

namespace {

// The text files the program reads as line tables.
bool IsTextFile(const std::string& name) {
  // Compared as written, so an upper-case extension is not treated as a text file.
  for (const char* ext : {".scx", ".ini", ".obj", ".obz", ".obx", ".rgs"})
    if (EndsWith(name, ext)) return true;
  return false;
}

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// Folds only ASCII letters. Bytes from 0x80 up, such as Windows-1252 accents, stay as they are.
std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// The length of a UTF-8 sequence that starts at `at`, or 0 when the bytes
// there are no such sequence.
size_t Utf8Sequence(const std::string& s, size_t at) {
  const auto b = [&s](size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char lead = b(at);
  // Lead bytes C2..DF start two-byte sequences, E0..EF three and F0..F4 four. Any other byte gives
  // 0. For example, "é" saved as UTF-8 is C3 A9, which gives 2.
  size_t len = lead >= 0xC2 && lead <= 0xDF   ? 2
               : lead >= 0xE0 && lead <= 0xEF ? 3
               : lead >= 0xF0 && lead <= 0xF4 ? 4
                                              : 0;
  // A sequence cut off by the end of the text gives 0, so its lead byte is then judged on its own.
  if (len == 0 || at + len > s.size()) return 0;
  // Every continuation byte must lie in 80..BF, otherwise the bytes are no sequence.
  for (size_t i = at + 1; i < at + len; ++i)
    if (b(i) < 0x80 || b(i) > 0xBF) return 0;
  return len;
}

// Bytes that Windows-1252 leaves without a character.
bool UndefinedInCp1252(unsigned char c) {
  // These five byte values are unassigned in Windows-1252.
  return c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D;
}

// Definitions lines that the start of play reads as whole numbers and as
// colour texts; either kind, unreadable, stops the start of play.
constexpr int kNumberLines[] = {
    def::AreaWidth,   def::AreaHeight,    def::FontSize,    def::ScreenLeft, def::ScreenTop,
    def::ScreenWidth, def::ScreenHeight,  def::MsgLeft,     def::MsgTop,     def::MsgWidth,
    def::MsgHeight,   def::PageFontSize,  def::InputLeft,   def::InputTop,   def::InputWidth,
    def::InputHeight, def::InputFontSize, def::PanelLeft,   def::PanelTop,   def::PanelWidth,
    def::PanelHeight, def::Mode3Width,    def::Mode3Height, def::Mode2Width, def::Mode2Height,
    def::TelaWidth,   def::TelaHeight,    def::ExitLeft,    def::ExitTop,    def::ExitFontSize,
    def::MapWidth,    def::MapHeight};
constexpr int kColourLines[] = {def::Background,      def::TextColour,    def::LinkColour,
                                def::VisitedColour,   def::PageColour,    def::InputColour,
                                def::InputFontColour, def::ExitFontColour};
constexpr int kDefsLinesRead = 107;

}  // namespace

// Any std::exception thrown by ColourFromText counts as no colour.
bool IsColourText(const std::string& text) {
  try {
    ColourFromText(text);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

GameLint::GameLint(const std::string& folder, const std::string& programName, const Dispatch& words,
                   const LintTexts& unsaved)
    : words_(words), unsaved_(unsaved), folder_(folder), program_(programName) {
  // A trailing '/' is added, so file names can be joined directly onto folder_.
  if (folder_.empty() || folder_.back() != '/') folder_ += '/';
}

void GameLint::Error(const std::string& file, int line, const std::string& text) {
  // Findings are kept in the order found, and Run sorts them at the end.
  findings_.push_back({file, line, true, text});
}

void GameLint::Warning(const std::string& file, int line, const std::string& text) {
  findings_.push_back({file, line, false, text});
}

bool GameLint::Exists(const std::string& name) const {
  // A text held unsaved counts as present even when it is not on disk. An empty name never does.
  return !name.empty() && (unsaved_.count(name) || FileExists(folder_ + name));
}

// Uses files_, so it gives the case hint only after ReadTextFiles has listed the folder.
std::string GameLint::Missing(const std::string& what, const std::string& name) const {
  std::string text = what + " " + Quoted(name) + " does not exist";
  // A game made on a system that ignores case finds its files there, not here.
  for (const std::string& f : files_)
    if (f != name && Lower(f) == Lower(name))
      return text + " (there is " + Quoted(f) + ": file names are case-sensitive)";
  return text;
}

const Lines* GameLint::Text(const std::string& name) const {
  auto it = texts_.find(name);
  return it == texts_.end() ? nullptr : &it->second;
}

void GameLint::ReadTextFiles() {
  std::error_code ec;
  // Errors go to ec instead of throwing. An unreadable folder simply lists no files, and the
  // unsaved names below are still added.
  for (const auto& entry : std::filesystem::directory_iterator(folder_, ec)) {
    if (!entry.is_regular_file(ec)) continue;
    files_.insert(entry.path().filename().string());
  }
  for (const auto& [name, text] : unsaved_) files_.insert(name);
  for (const std::string& name : files_) {
    if (!IsTextFile(name)) continue;
    std::string bytes;
    // Unsaved text takes precedence over the file on disk. A file that cannot be read gets no
    // texts_ entry, so Text later returns null for it.
    if (auto it = unsaved_.find(name); it != unsaved_.end()) {
      bytes = it->second;
    } else if (!ReadBytes(folder_ + name, bytes)) {
      Error(name, 1, "cannot be read");
      continue;
    }
    CheckBytes(name, bytes);
    texts_[name] = SplitLines(bytes);
  }
}

void GameLint::CheckBytes(const std::string& name, const std::string& bytes) {
  // Line ends: the program writes CR LF and reads any; an editor that saves
  // LF alone makes every changed file differ from what the program writes.
  int line = 1, crlf = 0, other = 0, firstOther = 0;
  std::string otherKind;
  size_t start = 0;
  // compare() on a text shorter than three bytes just returns non-zero, so empty files pass.
  bool bom = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0;
  if (bom)
    Error(name, 1, "begins with a UTF-8 byte order mark: the program shows it as \"\xEF\xBB\xBF\"");
  while (start < bytes.size()) {
    size_t end = bytes.find_first_of("\r\n", start);
    // The first line skips the three BOM bytes, which were already reported. Each line reports at
    // most its first bad byte, because both branches break.
    const std::string text =
        bytes.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // Text saved as UTF-8 shows its accented letters as two or three
    // characters ("é" as "Ã©"); report the first such place of a line.
    for (size_t i = line == 1 && bom ? 3 : 0; i < text.size(); ++i) {
      const unsigned char c = static_cast<unsigned char>(text[i]);
      if (c < 0x80) continue;
      if (size_t len = Utf8Sequence(text, i)) {
        const std::string seq = text.substr(i, len);
        const std::string meant = Utf8ToCp1252(seq);
        Error(name, line,
              "text saved as UTF-8: the program shows " + Quoted(seq) +
                  (meant == "?" ? std::string(" here") : " where " + Quoted(meant) + " is meant") +
                  " (save the file as Windows-1252)");
        break;
      }
      if (UndefinedInCp1252(c)) {
        static const char kHex[] = "0123456789ABCDEF";
        Error(name, line,
              std::string("byte 0x") + kHex[c >> 4] + kHex[c & 15] +
                  " is no character of Windows-1252");
        break;
      }
    }
    if (end == std::string::npos) break;
    // Only CR directly followed by LF counts as CR LF. A lone CR or LF counts as other, and the
    // first one's line and kind are kept. For example, "a\r\nb\nc" gives crlf 1, other 1, and
    // firstOther 2 with kind "LF".
    const bool isCrLf = bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n';
    if (isCrLf) {
      ++crlf;
    } else if (other++ == 0) {
      firstOther = line;
      otherKind = bytes[end] == '\r' ? "CR" : "LF";
    }
    // Skips both bytes of CR LF, so its LF is not counted again as a lone LF.
    start = end + (isCrLf ? 2 : 1);
    ++line;
  }
  // No warning when every line end is CR LF or the text has no line end.
  if (other == 0) return;
  if (crlf == 0)
    Warning(name, 1, "line ends are " + otherKind + ", not CR LF");
  else
    Warning(name, firstOther,
            "line ends with " + otherKind + ", not CR LF" +
                (other > 1 ? " (and " + IntText(other - 1) + " more lines)" : std::string()));
}

void GameLint::CheckDefinitions() {
  const std::string startup = program_ + ".ini";
  const Lines* lines = Text(startup);
  Lines defs;
  // A missing or empty startup file falls back to the built-in lines, so the game name and the
  // command table are still found.
  if (!lines) {
    Error(startup, 1,
          "the definitions file is missing: the program starts with its built-in "
          "definitions and says so");
    defs = BuiltinDefs();
  } else {
    defs = lines->empty() ? BuiltinDefs() : *lines;
  }
  gameName_ = defs.size() > def::GameName ? defs[def::GameName] : std::string();
  gameIni_ = gameName_ + ".ini";
  // When the startup file is the game's own .ini, it is checked as the file play reads from.
  if (lines) CheckDefinitionLines(startup, startup == gameIni_);

  for (const char* ext : {".ini", ".rgs", ".obz", ".obx"}) {
    const std::string file = gameName_ + ext;
    if (!Exists(file)) Error(file, 1, "missing: the start of play reads it and stops without it");
  }
  if (gameIni_ != startup && Text(gameIni_)) CheckDefinitionLines(gameIni_, true);

  const Lines* regs = Text(gameName_ + ".rgs");
  // With no .rgs text, the built-in registers give the count.
  registers_ = static_cast<int>(regs ? regs->size() : BuiltinRegs().size());
  const Lines* game = Text(gameIni_);
  const Lines& played = game ? *game : defs;
  panelShown_ = played.size() > def::PanelShown ? played[def::PanelShown] : std::string();
  // The command table the parser looks phrases up in.
  const std::string table =
      played.size() > def::CommandTable ? played[def::CommandTable] : std::string();
  // Records the named table with the file and 1-based line that name it, for the missing-table
  // error in Run.
  tables_.emplace(table, std::make_pair(game ? gameIni_ : startup, def::CommandTable + 1));
}

void GameLint::CheckDefinitionLines(const std::string& file, bool playedFrom) {
  const Lines& d = *Text(file);
  if (d.empty()) {
    if (playedFrom)
      Error(file, 1, "the definitions file is empty: the start of play reads its lines and stops");
    return;
  }
  // The built-in lines themselves lack only the online options, which then
  // stay off; the program takes them without a word.
  if (static_cast<int>(d.size()) < kDefsLinesRead && d != BuiltinDefs())
    Error(file, 1,
          "holds " + IntText(static_cast<long long>(d.size())) + " lines; the program reads " +
              IntText(kDefsLinesRead) + " (lines 0 to 106)");
  // The register count is checked in every definitions file. The number and colour lines are
  // checked only in the file play reads.
  int n;
  if (d.size() > def::RegisterCount && !TryParseInt(d[def::RegisterCount], n))
    Error(file, def::RegisterCount + 1,
          "the register count (definitions line 5) " + Quoted(d[def::RegisterCount]) +
              " is no whole number");
  if (!playedFrom) return;
  // Only lines the file holds are checked; a short file was already reported above.
  for (int i : kNumberLines)
    if (i < static_cast<int>(d.size()) && !TryParseInt(d[i], n))
      Error(file, i + 1,
            "definitions line " + IntText(i) + " " + Quoted(d[i]) +
                " is no whole number: the start of play stops here");
  for (int i : kColourLines) {
    if (i >= static_cast<int>(d.size())) continue;
    if (!IsColourText(d[i]))
      Error(file, i + 1,
            "definitions line " + IntText(i) + " " + Quoted(d[i]) +
                " is no colour text: the start of play stops here");
  }
}

void GameLint::CheckObjects() {
  const std::string list = gameName_ + ".obz";
  // Each line names an object without ".obj". An empty line therefore names ".obj" itself.
  if (const Lines* names = Text(list)) {
    for (size_t i = 0; i < names->size(); ++i) {
      const std::string& name = (*names)[i];
      const int line = static_cast<int>(i) + 1;
      if (name.empty())
        Error(list, line, "empty line: it names the object file \".obj\"");
      else if (!Exists(name + ".obj"))
        Error(list, line, Missing("object file", name + ".obj"));
    }
  }
  for (const auto& [name, lines] : texts_) {
    if (!EndsWith(name, ".obj")) continue;
    if (lines.size() < 8)
      Error(name, 1,
            "holds " + IntText(static_cast<long long>(lines.size())) +
                " lines; an object needs 8 (key, name, description, location, "
                "picture, tag and two more)");
    if (lines.size() > 4 && !lines[4].empty() && !Exists(lines[4]))
      Error(name, 5, Missing("picture", lines[4]));
  }
}

std::vector<LintFinding> GameLint::Run() {
  // Order matters: ReadTextFiles fills files_ and texts_ for every later step, and
  // CheckDefinitions sets gameName_ and the first entry of tables_.
  ReadTextFiles();
  CheckDefinitions();
  CheckObjects();
  FindCommandTables();
  // A .scx whose base name is in tables_ is checked only as a command table below, never as a
  // script.
  for (const auto& [name, lines] : texts_)
    if (EndsWith(name, ".scx") && !tables_.count(name.substr(0, name.size() - 4)))
      CheckScript(name);
  // A script naming a missing table was told so at its own line.
  for (const auto& [table, from] : tables_) {
    // A missing table is reported here only when the name comes from a non-script file.
    if (Exists(table + ".scx"))
      CheckCommandTable(table);
    else if (!EndsWith(from.first, ".scx"))
      Error(from.first, from.second, Missing("command table", table + ".scx"));
  }
  if (!Exists("abertura.scx"))
    Error("abertura.scx", 1, "missing: play starts with the script abertura");
  // Sorted by file, then line. The stable sort keeps the order found within one line.
  std::stable_sort(findings_.begin(), findings_.end(),
                   [](const LintFinding& a, const LintFinding& b) {
                     return a.file != b.file ? a.file < b.file : a.line < b.line;
                   });
  return findings_;
}

// Defaults to the game's own commands and no unsaved texts.
std::vector<LintFinding> LintGame(const std::string& folder, const std::string& programName) {
  return LintGame(folder, programName, GameCommands());
}

std::vector<LintFinding> LintGame(const std::string& folder, const std::string& programName,
                                  const Dispatch& words) {
  return LintGame(folder, programName, words, {});
}

std::vector<LintFinding> LintGame(const std::string& folder, const std::string& programName,
                                  const Dispatch& words, const LintTexts& unsaved) {
  return GameLint(folder, programName, words, unsaved).Run();
}

// Gives "file:line: error: text". The text is turned from Windows-1252 into UTF-8 for display.
std::string FormatFinding(const LintFinding& f) {
  return f.file + ":" + IntText(f.line) + ": " + (f.error ? "error: " : "warning: ") +
         Cp1252ToUtf8(f.text);
}

}  // namespace kv
