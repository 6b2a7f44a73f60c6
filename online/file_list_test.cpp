// The server's file list and the times in it: fixed text forms, read back
// exactly, and the rule that keeps a local file only when it is newer.
#include "online/file_list.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <clocale>
#include <ctime>

#include <gtest/gtest.h>

#include "engine/errors.h"
#include "engine/test_engine.h"

namespace kv {
namespace {

using testing::ScratchFolder;

// Sets a file's last-write time to a local date and time.
void SetFileTime(const std::string& path, int y, int mo, int d, int h, int mi, int s) {
  std::tm tm{};
  tm.tm_year = y - 1900;
  tm.tm_mon = mo - 1;
  tm.tm_mday = d;
  tm.tm_hour = h;
  tm.tm_min = mi;
  tm.tm_sec = s;
  tm.tm_isdst = -1;
  const struct timespec times[2] = {{mktime(&tm), 0}, {mktime(&tm), 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

// A time zone three hours behind UTC and a locale with other date forms, as
// on a player's machine in Brazil; both are put back afterwards.
class LocalClock : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* tz = getenv("TZ");
    oldTz_ = tz ? tz : "";
    hadTz_ = tz != nullptr;
    setenv("TZ", "BRT3", 1);
    tzset();
    oldLocale_ = setlocale(LC_ALL, nullptr);
    for (const char* l : {"pt_BR.UTF-8", "de_DE.UTF-8", "en_US.UTF-8"})
      if (setlocale(LC_ALL, l)) break;
  }
  void TearDown() override {
    if (hadTz_)
      setenv("TZ", oldTz_.c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
    setlocale(LC_ALL, oldLocale_.c_str());
  }
  ScratchFolder dir_;

 private:
  std::string oldTz_, oldLocale_;
  bool hadTz_ = false;
};

TEST_F(LocalClock, AFilesTimeIsLocalAtTwoSecondsInTheFixedForm) {
  const std::string f = dir_ / "sala.scx";
  SaveBytes(f, "x");
  SetFileTime(f, 2023, 3, 5, 14, 7, 9);
  EXPECT_EQ(FileTimeText(f), "05/03/2023 14:07:08");  // odd seconds round down
  SetFileTime(f, 2024, 12, 31, 23, 59, 58);
  EXPECT_EQ(FileTimeText(f), "31/12/2024 23:59:58");
  // The local time, not UTC: 02:00 UTC is 23:00 of the day before here.
  const struct timespec utc2am[2] = {{1700013600, 0}, {1700013600, 0}};  // 2023-11-15 02:00 UTC
  utimensat(AT_FDCWD, f.c_str(), utc2am, 0);
  EXPECT_EQ(FileTimeText(f), "14/11/2023 23:00:00");

  EXPECT_EQ(FileTimeText(dir_ / "none.scx"), "");
  EXPECT_EQ(FileTimeText(dir_.path()), "");  // a folder
}

TEST(TimeText, ReadsTheListsFormAndNothingElse) {
  struct Case {
    const char* text;
    std::optional<LocalTime> t;
  } cases[] = {
      {"05/03/2023 14:07:08", LocalTime{2023, 3, 5, 14, 7, 8}},
      {"5/3/2023 4:07:08", LocalTime{2023, 3, 5, 4, 7, 8}},
      {"29/02/2024 00:00:00", LocalTime{2024, 2, 29, 0, 0, 0}},
      {"31/12/1999 23:59", LocalTime{1999, 12, 31, 23, 59, 0}},
      {" 05/03/2023 14:07:08\r", LocalTime{2023, 3, 5, 14, 7, 8}},
      {"29/02/2023 10:00:00", std::nullopt},  // not a leap year
      {"31/04/2023 10:00:00", std::nullopt},
      {"05/13/2023 10:00:00", std::nullopt},
      {"00/01/2023 10:00:00", std::nullopt},
      {"05/03/2023 24:00:00", std::nullopt},
      {"05/03/2023 10:60:00", std::nullopt},
      {"05/03/23 10:00:00", std::nullopt},
      {"2023-03-05 10:00:00", std::nullopt},
      {"05/03/2023", std::nullopt},
      {"05/03/202310:00:00", std::nullopt},
      {"05/03/2023 10:00:00 PM", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadTimeText(c.text), c.t) << c.text;
  EXPECT_EQ(TimeText({2023, 3, 5, 4, 7, 8}), "05/03/2023 04:07:08");
}

TEST(FileList, OnlyAnAnswerThatStartsWithOkIsAList) {
  struct Case {
    const char* what;
    std::string answer;
    std::optional<Lines> list;
  } cases[] = {
      {"Ok! alone", "Ok!", Lines{}},
      {"Ok! and a line end", "Ok!\r\n", Lines{}},
      {"records after Ok!", "Ok!\r\na.scx\r\n05/03/2023\r\n14:07:08\r\n12\r\n",
       Lines{"a.scx", "05/03/2023", "14:07:08", "12"}},
      {"any line end", "Ok!\na.scx\r05/03/2023\n", Lines{"a.scx", "05/03/2023"}},
      {"other case", "ok!\r\na.scx\r\n", std::nullopt},
      {"a blank after", "Ok! \r\na.scx\r\n", std::nullopt},
      {"an error page", "<html>404</html>", std::nullopt},
      {"empty", "", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadFileList(c.answer), c.list) << c.what;

  const Lines records = {"a.scx", "05/03/2023", "14:07:08", "12"};
  EXPECT_EQ(FileListText(records), "Ok!\r\na.scx\r\n05/03/2023\r\n14:07:08\r\n12\r\n");
  EXPECT_EQ(ReadFileList(FileListText(records)), records);
}

TEST(FileList, AFilesTimeIsThatOfItsLastWholeRecord) {
  const Lines list = {
      "a.scx", "01/01/2023", "10:00:00",   "1",        "b.scx", "02/01/2023", "11:00:00",
      "1",     "a.scx",      "03/01/2023", "12:00:00", "1",  // a second record: this one counts
      "c.scx", "a.scx",      "13:00:00",   "1",              // a name in a date line is no record
      "d.scx", "04/01/2023",                                 // cut short: no time
  };
  EXPECT_EQ(ServerTimeOf(list, "a.scx"), "03/01/2023 12:00:00");
  EXPECT_EQ(ServerTimeOf(list, "b.scx"), "02/01/2023 11:00:00");
  EXPECT_EQ(ServerTimeOf(list, "d.scx"), std::nullopt);
  EXPECT_EQ(ServerTimeOf(list, "A.scx"), std::nullopt);
  EXPECT_EQ(ServerTimeOf(list, "e.scx"), std::nullopt);
  EXPECT_EQ(ServerTimeOf({}, "a.scx"), std::nullopt);
}

TEST_F(LocalClock, OnlyAStrictlyNewerLocalFileIsKept) {
  const std::string f = dir_ / "sala.scx";
  SaveBytes(f, "x");
  SetFileTime(f, 2023, 3, 5, 14, 7, 9);  // reads as 14:07:08
  struct Case {
    const char* server;
    bool keep;
  } cases[] = {
      {"05/03/2023 14:07:08", false},  // as new: fetched again
      {"05/03/2023 14:07:09", false},  // within the same two seconds
      {"05/03/2023 14:07:06", true},  {"04/03/2023 23:59:59", true}, {"05/03/2023 14:07:10", false},
      {"06/03/2022 14:07:10", true},  // the year counts before the month
  };
  for (const Case& c : cases) EXPECT_EQ(LocalFileIsNewer(f, c.server), c.keep) << c.server;
  EXPECT_FALSE(LocalFileIsNewer(dir_ / "none.scx", "01/01/2000 00:00:00"));
  EXPECT_THROW(LocalFileIsNewer(f, "amanh\xE3"), EngineError);
}

}  // namespace
}  // namespace kv
