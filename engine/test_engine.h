#pragma once
// Shared by the engine's tests: a scratch game folder and an engine that
// records what its hooks were asked to do.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/linefile.h"
#include "engine/scratch_folder.h"

namespace kv::testing {

// The lines of a script written in UTF-8, stored in Windows-1252 with CR LF.
inline void WriteScript(const std::string& path, const std::vector<std::string>& utf8Lines) {
  Lines lines;
  for (const auto& l : utf8Lines) lines.push_back(Utf8ToCp1252(l));
  SaveLines(path, lines);
}

inline std::string ReadAll(const std::string& path) {
  std::string bytes;
  ReadBytes(path, bytes);
  return bytes;
}

class TestEngine : public Engine {
 public:
  Lines written;                 // quoted texts, in order
  std::vector<std::string> log;  // hooks called, in order
  std::function<void()> onEvents;

  void WriteText(const std::string& text) override { written.push_back(text); }
  std::string declined;  // a script name whose run the host takes over
  bool StartRun(const std::string& name) override {
    log.push_back("start");
    return name != declined;
  }
  void PrepareScreens() override { log.push_back("prepare"); }
  void FinishRunScreens() override { log.push_back("finish"); }
  void FinishRunAfterSave() override { log.push_back("after-save"); }
  void DebugLog(const std::string& line) override { log.push_back("debug: " + line); }
  void DeliverPendingEvents() override {
    log.push_back("events");
    if (onEvents) onEvents();
  }
};

// An engine playing the game "kelvoria" in a scratch folder, with the
// built-in definitions.
class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(dir.path().empty());
    e.SetProgramPath(dir / "kelvoria");
    e.LoadStartupDefs();
    e.SeedRandom(1);
  }
  void Script(const std::string& name, const std::vector<std::string>& lines) {
    WriteScript(dir / (name + ".scx"), lines);
  }
  // Runs a script as a player action, the way every event enters.
  void Run(const std::string& name) {
    e.Act([this, name] { e.RunScript(name); });
  }
  std::string& Reg(int n) { return e.s.regs.at(n); }

  ScratchFolder dir;
  TestEngine e;
};

}  // namespace kv::testing
