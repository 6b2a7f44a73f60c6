// The line-table files: reading any line end, writing CR LF, keeping the
// bytes, and saves that never leave a file half-written.
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/errors.h"
#include "engine/test_engine.h"

namespace kv::testing {
namespace {

TEST(LineFile, SplitsAtEveryKindOfLineEnd) {
  struct Case {
    std::string content;
    Lines lines;
  } cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\r\n", {"a"}},
      {"a\rb\nc\r\nd", {"a", "b", "c", "d"}},
      {"a\r\n\r\n", {"a", ""}},  // an empty last line survives
      {"\n\n", {"", ""}},
      {"a\n\rb", {"a", "", "b"}},  // LF CR is two line ends
      {"a\r\r\nb", {"a", "", "b"}},
      {"  x \t\r\n", {"  x \t"}},  // nothing is trimmed
  };
  for (const Case& c : cases) EXPECT_EQ(SplitLines(c.content), c.lines) << c.content;
}

TEST(LineFile, WritesCrLfAfterEveryLineAndKeepsTheBytes) {
  ScratchFolder dir;
  // Windows-1252 letters, a byte that is no letter there, and empty lines.
  const Lines lines = {"Cora\xE7\xE3o", "", "\x80 \x81\xFF", "\xA7"};
  SaveLines(dir / "t.txt", lines);
  EXPECT_EQ(ReadAll(dir / "t.txt"), "Cora\xE7\xE3o\r\n\r\n\x80 \x81\xFF\r\n\xA7\r\n");
  EXPECT_EQ(LoadLines(dir / "t.txt"), lines);

  SaveLines(dir / "empty.txt", {});
  EXPECT_EQ(ReadAll(dir / "empty.txt"), "");
  SaveLines(dir / "blank.txt", {""});
  EXPECT_EQ(ReadAll(dir / "blank.txt"), "\r\n");
  EXPECT_EQ(dir.Files(), (std::vector<std::string>{"blank.txt", "empty.txt", "t.txt"}));
}

// A table holds the text TableBytes makes of it, and no other: not one cut
// short or run on, not one with a byte changed, nor one whose line breaks
// inside an entry were left as they are.
TEST(LineFile, ATableHoldsOnlyTheTextItsSaveWouldWrite) {
  const Lines tables[] = {
      {}, {""}, {"", ""}, {"a", "bc"}, {"um\r\ndois", "tr\xEAs\n", "\rx"}, {"\xA7", "a\r\n"},
  };
  for (const Lines& t : tables) {
    const std::string text = TableBytes(t);
    SCOPED_TRACE(text);
    EXPECT_TRUE(TableHolds(t, text));
    EXPECT_FALSE(TableHolds(t, text + "\r\n"));
    EXPECT_FALSE(TableHolds(t, text + "a"));
    if (!text.empty()) {
      EXPECT_FALSE(TableHolds(t, text.substr(0, text.size() - 1)));
      for (size_t i = 0; i < text.size(); ++i) {
        std::string changed = text;
        changed[i] = changed[i] == 'x' ? 'y' : 'x';
        EXPECT_FALSE(TableHolds(t, changed)) << i;
      }
    }
  }
  EXPECT_FALSE(TableHolds({"um\r\ndois"}, "um\r\ndois\r\n"));
  EXPECT_FALSE(TableHolds({"a", ""}, "a\r\n"));
  EXPECT_FALSE(TableHolds({"a"}, "a\r\n\r\n"));
}
TEST(LineFile, ReadingAMissingFileOrAFolder) {
  ScratchFolder dir;
  Lines out = {"kept"};
  EXPECT_FALSE(ReadLines(dir / "none.txt", out));
  EXPECT_FALSE(ReadLines(dir.path(), out));
  EXPECT_EQ(out, Lines{"kept"});
  try {
    LoadLines(dir / "none.txt");
    FAIL() << "no error";
  } catch (const EngineError& e) {
    EXPECT_NE(std::string(e.what()).find(dir / "none.txt"), std::string::npos) << e.what();
  }
}

TEST(LineFile, ASaveReplacesTheOldFileWhole) {
  ScratchFolder dir;
  SaveLines(dir / "r.rgs", {"um", "dois", "tres"});
  chmod((dir / "r.rgs").c_str(), 0640);
  SaveLines(dir / "r.rgs", {"novo"});
  EXPECT_EQ(ReadAll(dir / "r.rgs"), "novo\r\n");
  struct stat st;
  ASSERT_EQ(stat((dir / "r.rgs").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  EXPECT_EQ(dir.Files(), std::vector<std::string>{"r.rgs"});
}

TEST(LineFile, AFailedSaveIntoAFolderThatIsAFileLeavesNothing) {
  ScratchFolder dir;
  SaveLines(dir / "plain", {"old"});
  try {
    SaveLines(dir / "plain/x.rgs", {"new"});
    FAIL() << "no error";
  } catch (const EngineError& e) {
    EXPECT_NE(std::string(e.what()).find("x.rgs"), std::string::npos) << e.what();
  }
  EXPECT_EQ(ReadAll(dir / "plain"), "old\r\n");
  EXPECT_EQ(dir.Files(), std::vector<std::string>{"plain"});
}

// A disk that fills up in the middle of a save: the file-size limit makes the
// write fail after a few bytes. Run in a child so the limit stays there.
TEST(LineFile, ADiskFullInTheMiddleOfASaveKeepsTheOldFile) {
  ScratchFolder dir;
  SaveLines(dir / "r.rgs", {"antigo",
                            "conte\xFA"
                            "do"});
  const std::string before = ReadAll(dir / "r.rgs");
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    signal(SIGXFSZ, SIG_IGN);
    struct rlimit lim = {4096, 4096};
    setrlimit(RLIMIT_FSIZE, &lim);
    int code = 1;
    try {
      SaveLines(dir / "r.rgs", Lines(1000, std::string(100, 'x')));
    } catch (const EngineError& e) {
      code = std::string(e.what()).find("r.rgs") != std::string::npos ? 0 : 2;
    }
    _exit(code);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the save did not fail, 2: the error names no file";
  EXPECT_EQ(ReadAll(dir / "r.rgs"), before);
  EXPECT_EQ(dir.Files(), std::vector<std::string>{"r.rgs"});
}

}  // namespace
}  // namespace kv::testing
