// "--watch": the author's edits reach the playing game's debug log, and a
// script that no longer lints shows its findings once.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/linefile.h"
#include "engine/scratch_folder.h"
#include "tools/kvtool/player.h"
#include "world/folder_watch.h"

namespace kv {
namespace {

class Watch : public ::testing::Test {
 protected:
  void SetUp() override {
    Write("abertura.scx", "'Bem-vindo.'\r\n");
    Write("sala.scx", "'Uma sala.'\r\n");
    player = std::make_unique<Player>(scratch.path(), "kelvoria", false, out);
    player->Watch();
    out.str("");
  }
  void Write(const std::string& name, const std::string& bytes) {
    std::ofstream(scratch / name, std::ios::binary | std::ios::trunc) << bytes;
  }
  // What a step prints, the author's edits looked at first.
  std::string Step() {
    out.str("");
    player->Step("regs 0 0");
    return out.str();
  }
  std::string Debug() {
    std::string bytes;
    ReadBytes(scratch / "debug.txt", bytes);
    return bytes;
  }

  testing::ScratchFolder scratch;
  std::ostringstream out;
  std::unique_ptr<Player> player;
};

TEST_F(Watch, ShowsTheFindingsOfABrokenScriptOnce) {
  const std::string broken = "error: sala.scx:2: error: unknown command word \"dispaly=\"";
  Write("sala.scx", "'Uma sala.'\r\ndispaly= 1\r\n");
  EXPECT_NE(Step().find(broken), std::string::npos) << out.str();
  EXPECT_NE(Debug().find("Arquivo alterado: sala.scx"), std::string::npos) << Debug();

  // Saved again, still broken the same way: said once only.
  Write("sala.scx", "'Uma sala.'\r\ndispaly= 1\r\n/ nota\r\n");
  EXPECT_EQ(Step().find("error:"), std::string::npos) << out.str();
  // Mended, and a new script that lints: nothing to show.
  Write("sala.scx", "'Uma sala.'\r\ndisplay= 1\r\n");
  Write("nova.scx", "'Nova.'\r\n");
  EXPECT_EQ(Step().find("error:"), std::string::npos) << out.str();
  EXPECT_NE(Debug().find("Arquivo alterado: nova.scx"), std::string::npos);
  // Broken again: shown again.
  Write("sala.scx", "'Uma sala.'\r\ndispaly= 1\r\n");
  EXPECT_NE(Step().find(broken), std::string::npos) << out.str();
  // Gone: noted, nothing to show.
  std::remove((scratch / "nova.scx").c_str());
  EXPECT_EQ(Step().find("error:"), std::string::npos) << out.str();
  EXPECT_NE(Debug().find("Arquivo removido: nova.scx"), std::string::npos);
}

TEST_F(Watch, HearsChangesWhileNoStepRuns) {
  // The program has no steps: the folder's watcher tells it.
  Write("comandos.scx", "ABRIR|abrir\r\n");
  QElapsedTimer t;
  t.start();
  while (Debug().find("Arquivo alterado: comandos.scx") == std::string::npos && t.elapsed() < 10000)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  EXPECT_NE(Debug().find("Arquivo alterado: comandos.scx"), std::string::npos) << Debug();
  // A command table naming a missing script no longer lints.
  EXPECT_NE(out.str().find("comandos.scx:1: error: script \"abrir\" does not exist"),
            std::string::npos)
      << out.str();
}

}  // namespace
}  // namespace kv
