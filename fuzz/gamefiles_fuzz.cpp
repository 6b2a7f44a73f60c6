// libFuzzer harness: the readers of the definitions, the register file, the
// object list, the object table and an object's file, and the saves that
// write them back. An input holds the files one after the other, each
// ended by a line "=====" (missing ones are empty): kelvoria.ini,
// kelvoria.rgs, kelvoria.obz, kelvoria.obx, chave.obj, abertura.scx.
//
// The program starts in the folder, play starts (the four game files are
// read and the opening script runs), and the program ends (the exit save).
// Then every file the save wrote must read back with exactly the lines of
// its table: a text that ends up in a table never splits its line.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/linefile.h"
#include "fuzz/fuzz_game.h"
#include "world/gamesession.h"

namespace {

std::vector<std::string> Sections(const std::string& in) {
  std::vector<std::string> out;
  size_t start = 0;
  const std::string mark = "=====\r\n";
  while (out.size() < 6) {
    size_t at = in.find(mark, start);
    if (at == std::string::npos) {
      out.push_back(in.substr(start));
      break;
    }
    out.push_back(in.substr(start, at - start));
    start = at + mark.size();
  }
  out.resize(6);
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<std::string> files =
      Sections(std::string(reinterpret_cast<const char*>(data), size));
  kv::fuzz::RestoreFolder();
  const char* names[] = {"kelvoria.ini", "kelvoria.rgs", "kelvoria.obz",
                         "kelvoria.obx", "chave.obj",    "abertura.scx"};
  for (int i = 0; i < 6; ++i) kv::fuzz::WriteFile(names[i], files[i]);

  kv::Game g;
  g.typingPauses = false;
  g.Act([&g] { kv::FormCreate(g, kv::fuzz::GameFolder() + "kelvoria"); });
  g.statementLimit = 20000;
  g.Act([&g] { kv::TelAberDblClick(g); });

  // What the exit save must write: each table of the game with its size.
  kv::GameSession& s = g.s;
  const bool saved = g.shell.gameLoaded && kv::IsGameFileName(s.gameName + ".ini");
  const std::pair<std::string, size_t> expected[] = {{s.gameName + ".rgs", s.regs.size()},
                                                     {s.gameName + ".obx", s.objx.size()},
                                                     {s.gameName + ".obz", s.objs.size()}};
  kv::FormDestroy(g);
  if (!saved) return 0;
  for (const auto& [name, lines] : expected) {
    kv::Lines back;
    if (lines == 0 || !kv::ReadLines(kv::fuzz::GameFolder() + name, back)) continue;
    if (back.size() != lines) std::abort();
  }
  return 0;
}
