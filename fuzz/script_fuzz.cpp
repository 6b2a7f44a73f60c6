// libFuzzer harness: the statement executor, the runner and every command
// of the game on any script. Each input is one script, run by a fresh game
// in its own folder as a player action runs it.
#include <cstdint>
#include <string>

#include "fuzz/fuzz_game.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kv::Game g;
  kv::fuzz::SetUpGame(g);
  kv::fuzz::WriteFile("f.scx", std::string(reinterpret_cast<const char*>(data), size));
  // Every mode: the input runs again in each one.
  for (kv::ScreenMode mode : {kv::ScreenMode::Picture, kv::ScreenMode::Canvas,
                              kv::ScreenMode::FullText, kv::ScreenMode::WebPage}) {
    g.s.mode = mode;
    g.Act([&g] { g.RunScript("f"); });
  }
  return 0;
}
