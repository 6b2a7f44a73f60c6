#pragma once
// The common line-table file format: Windows-1252 text, one entry per line.
// CR, LF or CR LF end a line on reading; every line, the last included, ends
// with CR LF on writing.
#include <sys/types.h>

#include <string>

#include "engine/strings.h"

namespace kv {

// Splits file content into lines. A final line break does not add an empty line.
Lines SplitLines(std::string_view content);

// False when the file cannot be opened (missing, a folder, unreadable).
bool ReadLines(const std::string& path, Lines& out);
// Fails with the open error when the file cannot be opened.
Lines LoadLines(const std::string& path);

// The bytes of a line file: every line followed by CR LF.
std::string LinesBytes(const Lines& lines);
// The same for a table whose entries may hold line breaks (a register, an
// object field, a definitions line set by a script): each CR LF, CR or LF
// inside an entry is written as "\xA7", the code that means a line break in
// the game's texts, so that the file has exactly one line per entry and
// reads back with every entry in its place.
std::string TableBytes(const Lines& table);
// True when `bytes` are what TableBytes writes for the table, found without
// making them: a table unchanged since its text was made keeps that text.
bool TableHolds(const Lines& table, std::string_view bytes);
// An entry as TableBytes writes it.
std::string EntryWithoutLineBreaks(const std::string& entry);

// Writes the lines so that the old file survives any failure: a temporary
// file in the same folder is written, flushed to disk and renamed over the
// old one, and the folder is synced. A failed write leaves the old file and
// no temporary file behind, and fails with an error naming the file.
void SaveLines(const std::string& path, const Lines& lines);
// The same for raw bytes.
void SaveBytes(const std::string& path, std::string_view bytes);

// One version of a file on disk: a file written, replaced or touched gets
// another stamp.
struct FileStamp {
  dev_t dev = 0;
  ino_t ino = 0;
  off_t size = -1;
  long long mtimeNs = 0, ctimeNs = 0;
  bool operator==(const FileStamp&) const = default;
};
// False when there is no such regular file.
bool StampOf(const std::string& path, FileStamp& out);

// The bytes of a file, and its stamp at the moment it was read; false when
// it cannot be opened.
bool ReadBytes(const std::string& path, std::string& out, FileStamp* stamp = nullptr);
bool FileExists(const std::string& path);  // a regular file, not a folder
bool RemoveFile(const std::string& path);

}  // namespace kv
