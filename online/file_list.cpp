/*
 * Converts between LocalTime and the list's fixed "dd/MM/yyyy HH:mm:ss" text, reads file
 * modification times into the same form, and splits the server's file list. LocalFileIsNewer ties
 * these together: it compares the local file's time, rounded down to even seconds, with a server
 * time text such as ServerTimeOf gives, and throws an EngineError when that text does not parse.
 */
#include "online/file_list.h"

#include <sys/stat.h>

#include <cstdio>
#include <ctime>

#include "engine/errors.h"
#include "engine/linefile.h"

namespace kv {

// Zero-padded, day first: day 5, month 3, year 2024 at 9:07:04 gives "05/03/2024 09:07:04".
std::string TimeText(const LocalTime& t) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%02d/%02d/%04d %02d:%02d:%02d", t.day, t.month, t.year, t.hour,
                t.minute, t.second);
  return buf;
}

namespace {
// Reads 1 to maxDigits digits at `pos`.
bool Number(std::string_view s, size_t& pos, size_t minDigits, size_t maxDigits, int& out) {
  // Stops at maxDigits even if more digits follow: "123" read with at most 2 gives 12 and leaves
  // '3', which the next check then rejects.
  size_t start = pos;
  int v = 0;
  while (pos < s.size() && pos - start < maxDigits && s[pos] >= '0' && s[pos] <= '9')
    v = v * 10 + (s[pos++] - '0');
  out = v;
  return pos - start >= minDigits;
}

bool Expect(std::string_view s, size_t& pos, char c) {
  if (pos >= s.size() || s[pos] != c) return false;
  ++pos;
  return true;
}

int DaysIn(int month, int year) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  // Indexes days[month - 1], so month must already be 1 to 12; ReadTimeText tests that first. 2000
  // is leap (divisible by 400) and 1900 is not.
  return month == 2 && leap ? 29 : days[month - 1];
}
}  // namespace

std::optional<LocalTime> ReadTimeText(std::string_view text) {
  const std::string trimmed = Trim(text);
  std::string_view s = trimmed;
  LocalTime t;
  size_t pos = 0;
  if (!Number(s, pos, 1, 2, t.day) || !Expect(s, pos, '/') || !Number(s, pos, 1, 2, t.month) ||
      !Expect(s, pos, '/') || !Number(s, pos, 4, 4, t.year))
    return std::nullopt;
  // At least one blank must separate date and time, so "05/03/202409:00" fails.
  const size_t dateEnd = pos;
  while (pos < s.size() && s[pos] == ' ') ++pos;
  if (pos == dateEnd || !Number(s, pos, 1, 2, t.hour) || !Expect(s, pos, ':') ||
      !Number(s, pos, 2, 2, t.minute))
    return std::nullopt;
  // Seconds are optional and stay 0 when absent.
  if (pos < s.size() && (!Expect(s, pos, ':') || !Number(s, pos, 2, 2, t.second)))
    return std::nullopt;
  if (pos != s.size()) return std::nullopt;
  // "29/02/2023 10:00" fails here, since 2023 has 28 days in February.
  if (t.month < 1 || t.month > 12 || t.day < 1 || t.day > DaysIn(t.month, t.year) || t.hour > 23 ||
      t.minute > 59 || t.second > 59)
    return std::nullopt;
  return t;
}

std::optional<LocalTime> FileTime(const std::string& path) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  std::tm tm{};
  // Only whole seconds are taken; the nanoseconds are dropped.
  const time_t secs = st.st_mtim.tv_sec;
  if (!localtime_r(&secs, &tm)) return std::nullopt;
  return LocalTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                   tm.tm_hour,        tm.tm_min,     tm.tm_sec / 2 * 2};
}

std::string FileTimeText(const std::string& path) {
  const auto t = FileTime(path);
  return t ? TimeText(*t) : std::string();
}

std::optional<Lines> ReadFileList(std::string_view answer) {
  Lines lines = SplitLines(answer);
  // The lines after "Ok!" are returned as they are, in groups of four.
  if (lines.empty() || lines[0] != "Ok!") return std::nullopt;
  lines.erase(lines.begin());
  return lines;
}

std::string FileListText(const Lines& records) {
  Lines all{"Ok!"};
  all.insert(all.end(), records.begin(), records.end());
  return JoinCrLf(all) + "\r\n";
}

std::optional<std::string> ServerTimeOf(const Lines& list, std::string_view name) {
  std::optional<std::string> found;
  // k + 2 < size keeps only records with name, date and time; with 7 lines, records start at 0 and
  // 4. A later record of the same name overrides an earlier one.
  for (size_t k = 0; k + 2 < list.size(); k += 4)
    if (list[k] == name) found = list[k + 1] + " " + list[k + 2];
  return found;
}

bool LocalFileIsNewer(const std::string& path, const std::string& serverTime) {
  const auto local = FileTime(path);
  if (!local) return false;
  const auto server = ReadTimeText(serverTime);
  if (!server) throw EngineError("'" + serverTime + "' n\xE3o \xE9 uma data e hora v\xE1lida");
  // Fields compare year first, down to seconds, so the struct order is the order in time.
  return *local > *server;
}

}  // namespace kv
