#pragma once
// The content server's list of files and the times in it.
//
// The list answers "kvr2023/ONlstarq.php": a first line "Ok!", then four
// lines per file: its name, its date "dd/MM/yyyy", its time "HH:mm:ss" (the
// publishing machine's local time, at two-second resolution) and a line the
// program does not use (the publishing tool writes the size in bytes). The
// forms are fixed: they do not follow the machine's locale, so a list
// written on one machine reads the same on every other.
#include <compare>
#include <optional>
#include <string>
#include <string_view>

#include "engine/strings.h"

namespace kv {

inline constexpr const char* kFileListPath = "kvr2023/ONlstarq.php";
inline constexpr const char* kFilesPath = "kvr2023/kvr/";
inline constexpr const char* kVersionFile = "vrskvr.txt";
inline constexpr const char* kUpdatePackage = "kelvoria.zpp";
inline constexpr const char* kUpdateSignature = "kelvoria.zpp.sig";

// A local date and time, compared field by field as the two texts are.
struct LocalTime {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  auto operator<=>(const LocalTime&) const = default;
};

// "dd/MM/yyyy HH:mm:ss".
std::string TimeText(const LocalTime& t);
// Reads "d/M/yyyy H:mm:ss" (or without seconds); nothing when the text is
// not a real date and time.
std::optional<LocalTime> ReadTimeText(std::string_view text);

// A file's last-write time in local time, seconds rounded down to even (the
// two-second resolution of the list); nothing for a missing file or a folder.
std::optional<LocalTime> FileTime(const std::string& path);
// The same as text; empty for a missing file or a folder.
std::string FileTimeText(const std::string& path);

// The lines after "Ok!" of a list answer; nothing when the first line is not
// "Ok!" (the answer is then no file list).
std::optional<Lines> ReadFileList(std::string_view answer);
// The list as the server sends it, "Ok!" first; CR LF after every line.
std::string FileListText(const Lines& records);

// The server's time text (date, a blank, time) of the last record named
// `name`; nothing when the list has no whole record for it.
std::optional<std::string> ServerTimeOf(const Lines& list, std::string_view name);

// The freshness rule: true when the local file exists and is strictly newer
// than the server's time, so it is kept and not fetched. A server time that
// is no date and time fails with an EngineError.
bool LocalFileIsNewer(const std::string& path, const std::string& serverTime);

}  // namespace kv
