// Where a program run plays its game, for programs laid out as a package,
// a prefix and a portable folder lay them, in a scratch root.
#include "world/places.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>

#include "engine/errors.h"
#include "engine/test_engine.h"

namespace kv {
namespace {

using testing::ScratchFolder;

class PlacesTest : public ::testing::Test {
 protected:
  void Folder(const std::string& rel) { std::filesystem::create_directories(root / rel); }
  XdgDirs Xdg() const {
    return {root / "home/.local/share/", root / "home/.config/", {root / "xdg/"}};
  }
  ScratchFolder root;
};

TEST_F(PlacesTest, TheLayoutFollowsWhereTheProgramLies) {
  Folder("usr/games");
  Folder("usr/share/games/kelvoria/kelvoria");
  Folder("opt/bin");
  Folder("xdg/games/kelvoria/kelvoria");
  Folder("jogo");
  const std::string home = root / "home/", config = home + ".config/kelvoria/";
  struct Case {
    const char* program;
    Layout layout;
    std::string source, game;
    SettingsFiles settings;
    ProgramUpdates updates;
  } cases[] = {
      // A package's program, its game beside its prefix.
      {"usr/games/kelvoria",
       Layout::Installed,
       root / "usr/share/games/kelvoria/kelvoria/",
       home + ".local/share/kelvoria/kelvoria/",
       {{root / "usr/share/games/kelvoria/kelvoria/kelvoria.cfg", config + "kelvoria.cfg"},
        config + "kelvoria-player.cfg"},
       ProgramUpdates::System},
      // A prefix without the game: the system's data folders.
      {"opt/bin/kelvoria",
       Layout::Installed,
       root / "xdg/games/kelvoria/kelvoria/",
       home + ".local/share/kelvoria/kelvoria/",
       {{root / "xdg/games/kelvoria/kelvoria/kelvoria.cfg", config + "kelvoria.cfg"},
        config + "kelvoria-player.cfg"},
       ProgramUpdates::System},
      // A folder of its own: played and kept there, also when it is
      // writable or not (the lock says so when it is not).
      {"jogo/kelvoria", Layout::Portable, "", root / "jogo/", SettingsFilesIn(root / "jogo/"),
       ProgramUpdates::Updater},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program);
    const Places p = FindPlaces(root / c.program, "", Xdg());
    EXPECT_EQ(p.layout, c.layout);
    EXPECT_EQ(p.programName, "kelvoria");
    EXPECT_EQ(p.sourceFolder, c.source);
    EXPECT_EQ(p.gameFolder, c.game);
    EXPECT_EQ(p.StartupPath(), c.game + "kelvoria");
    EXPECT_EQ(p.settings.publisher, c.settings.publisher);
    EXPECT_EQ(p.settings.player, c.settings.player);
    EXPECT_EQ(p.updates, c.updates);
  }
}

// A folder named on the command line is played in place when it can be
// written; an installed game never is, whoever runs the program.
TEST_F(PlacesTest, AGameFolderOnTheCommandLine) {
  Folder("usr/games");
  Folder("usr/share/games/kelvoria/kelvoria");
  Folder("usr/share/games/kelvoria/outro");
  Folder("jogos/meu jogo");
  Folder("port");
  const std::string data = root / "home/.local/share/kelvoria/";
  struct Case {
    const char* program;
    std::string arg, source, game;
    ProgramUpdates updates;
  } cases[] = {
      {"usr/games/kelvoria", root / "jogos/meu jogo", "", root / "jogos/meu jogo/",
       ProgramUpdates::System},
      {"usr/games/kelvoria", root / "usr/share/games/kelvoria/outro",
       root / "usr/share/games/kelvoria/outro/", data + "outro/", ProgramUpdates::System},
      // Named by a relative path with "..": the folder itself.
      {"usr/games/kelvoria", root / "usr/games/../share/games/kelvoria/kelvoria/",
       root / "usr/share/games/kelvoria/kelvoria/", data + "kelvoria/", ProgramUpdates::System},
      // A portable program playing another folder, or its own.
      {"port/kelvoria", root / "jogos/meu jogo", "", root / "jogos/meu jogo/",
       ProgramUpdates::Elsewhere},
      {"port/kelvoria", root / "port", "", root / "port/", ProgramUpdates::Updater},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program + std::string(" ") + c.arg);
    const Places p = FindPlaces(root / c.program, c.arg, Xdg());
    EXPECT_EQ(p.sourceFolder, c.source);
    EXPECT_EQ(p.gameFolder, c.game);
    EXPECT_EQ(p.updates, c.updates);
    // The publisher's settings come from where the game was found.
    EXPECT_EQ(p.settings.publisher.front(),
              (c.source.empty() ? c.game : c.source) + "kelvoria.cfg");
  }
}

TEST_F(PlacesTest, AFolderThatCannotBeWrittenIsPlayedThroughACopy) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes every folder";
  Folder("port");
  Folder("cd/jogo");
  chmod((root / "cd/jogo").c_str(), 0555);
  const Places p = FindPlaces(root / "port/kelvoria", root / "cd/jogo", Xdg());
  chmod((root / "cd/jogo").c_str(), 0755);
  EXPECT_EQ(p.sourceFolder, root / "cd/jogo/");
  EXPECT_EQ(p.gameFolder, root / "home/.local/share/kelvoria/jogo/");
  EXPECT_EQ(p.settings.player, p.gameFolder + "kelvoria-player.cfg");
}

TEST_F(PlacesTest, AGameThatCannotBeFoundIsNamedInTheFailure) {
  Folder("usr/games");
  Folder("port");
  struct Case {
    const char* program;
    std::string arg;
    std::vector<std::string> named;
  } cases[] = {
      {"usr/games/kelvoria",
       "",
       {root / "usr/share/games/kelvoria/", root / "xdg/games/kelvoria/"}},
      {"port/kelvoria", root / "nada", {root / "nada", "n\xE3o existe"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program);
    try {
      FindPlaces(root / c.program, c.arg, Xdg());
      ADD_FAILURE() << "no failure";
    } catch (const EngineError& e) {
      for (const std::string& n : c.named)
        EXPECT_NE(std::string(e.what()).find(n), std::string::npos) << e.what();
    }
  }
}

TEST(XdgDirs, TheVariablesOrTheirDefaults) {
  struct Case {
    std::map<std::string, std::string> env;
    XdgDirs want;
  } cases[] = {
      {{{"HOME", "/home/ana"}},
       {"/home/ana/.local/share/", "/home/ana/.config/", {"/usr/local/share/", "/usr/share/"}}},
      {{{"HOME", "/home/ana"},
        {"XDG_DATA_HOME", "/d"},
        {"XDG_CONFIG_HOME", "/c/"},
        {"XDG_DATA_DIRS", "/a:relativo:/b/:"}},
       {"/d/", "/c/", {"/a/", "/b/"}}},
      // Relative values count as unset; no HOME falls back to the account's.
      {{{"XDG_DATA_HOME", "dados"}, {"XDG_DATA_DIRS", "x"}},
       {"/conta/.local/share/", "/conta/.config/", {"/usr/local/share/", "/usr/share/"}}},
  };
  for (const Case& c : cases) {
    const XdgDirs x = XdgDirsFrom(
        [&](const char* name) {
          const auto it = c.env.find(name);
          return it == c.env.end() ? nullptr : it->second.c_str();
        },
        "/conta");
    EXPECT_EQ(x.dataHome, c.want.dataHome);
    EXPECT_EQ(x.configHome, c.want.configHome);
    EXPECT_EQ(x.dataDirs, c.want.dataDirs);
  }
}

}  // namespace
}  // namespace kv
