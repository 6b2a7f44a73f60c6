// The open documents and the one conversion of positions between the
// protocol (UTF-16 units of the editor's text) and the Windows-1252 lines
// that the lint and the program read.
#include "tools/kvtool/lsp.h"

namespace kv::lsp {

namespace {

// The length of the UTF-8 sequence whose lead byte is `c`; a stray byte
// counts as one character, as the conversion to Windows-1252 reads it.
size_t SequenceLength(unsigned char c) {
  if (c < 0x80) return 1;
  if ((c & 0xE0) == 0xC0) return 2;
  if ((c & 0xF0) == 0xE0) return 3;
  if ((c & 0xF8) == 0xF0) return 4;
  return 1;
}

// One character of the editor's line: its bytes there, and its UTF-16 units.
struct Char {
  size_t bytes;
  size_t units;
};

Char CharAt(const std::string& s, size_t i) {
  const auto c = static_cast<unsigned char>(s[i]);
  size_t len = std::min(SequenceLength(c), s.size() - i);
  return {len, len == 4 ? size_t{2} : size_t{1}};
}

}  // namespace

size_t ByteColumn(const std::string& utf8Line, size_t utf16Column) {
  size_t units = 0, column = 0;
  for (size_t i = 0; i < utf8Line.size() && units < utf16Column; ++column) {
    const Char ch = CharAt(utf8Line, i);
    units += ch.units;
    i += ch.bytes;
  }
  return column;
}

size_t Utf16Column(const std::string& utf8Line, size_t byteColumn) {
  size_t units = 0;
  for (size_t i = 0, column = 0; i < utf8Line.size() && column < byteColumn; ++column) {
    const Char ch = CharAt(utf8Line, i);
    units += ch.units;
    i += ch.bytes;
  }
  return units;
}

Document MakeDocument(const std::string& name, const std::string& utf8Text) {
  Document d;
  d.name = name;
  d.bytes = Utf8ToCp1252(utf8Text);
  // The protocol's lines: CR, LF or CR LF end one, and the text after the
  // last end is a line too (empty when the text ends with a line end).
  size_t start = 0;
  for (;;) {
    size_t end = utf8Text.find_first_of("\r\n", start);
    d.utf8.push_back(utf8Text.substr(start, end == std::string::npos ? end : end - start));
    if (end == std::string::npos) break;
    start = end + (utf8Text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
  }
  d.lines.reserve(d.utf8.size());
  for (const std::string& l : d.utf8) d.lines.push_back(Utf8ToCp1252(l));
  return d;
}

}  // namespace kv::lsp
