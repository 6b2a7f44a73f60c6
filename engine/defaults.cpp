/*
 * Builds the two tables an engine starts from when its game gives none: the 101 definitions lines
 * and the 281 register values. Each table is made on the first call of its accessor and kept in a
 * function-local static, so every later call returns the same object. Callers that need their own
 * table assign from it, as the engine does when its definitions file is missing or empty. The
 * definitions are listed line by line; the registers are given as ranges of equal values over a
 * table that starts empty.
 */
#include "engine/defaults.h"

namespace kv {

namespace {
// Entry n of the list becomes definitions line n: "kelvoria" at 4 is the game name, "250" at 5 the
// register count, and "start" and "posic1" at 6 and 7 the iniScp and script that the engine reads
// at start-up. The list fills all 101 slots; a shorter initializer would leave null pointers at
// its end that the loop below would also convert.
Lines MakeDefs() {
  // Written in UTF-8 here, held in Windows-1252 like every engine text.
  static const char* const kLines[101] = {"750",
                                          "122",
                                          "750",
                                          "551",
                                          "kelvoria",
                                          "250",
                                          "start",
                                          "posic1",
                                          "posic1",
                                          "chave",
                                          "posic1",
                                          "900",
                                          "420",
                                          "aber.bmp",
                                          "",
                                          "Arial",
                                          "16",
                                          "comandos",
                                          "219439",
                                          "FFFF00",
                                          "FFFF00",
                                          "FF8000",
                                          "10",
                                          "10",
                                          "670",
                                          "365",
                                          "1",
                                          "0",
                                          "285",
                                          "670",
                                          "80",
                                          "219439",
                                          "Arial",
                                          "16",
                                          "FFFF00",
                                          "*",
                                          "10",
                                          "380",
                                          "670",
                                          "30",
                                          "1D8131",
                                          "Courier New",
                                          "16",
                                          "FFFF00",
                                          "*",
                                          "709",
                                          "45",
                                          "180",
                                          "300",
                                          "670",
                                          "400",
                                          "670",
                                          "400",
                                          "*",
                                          "830",
                                          "380",
                                          "bot1.bmp",
                                          "biu",
                                          "670",
                                          "280",
                                          "Arial",
                                          "12",
                                          "D0D0D0",
                                          "[ ]",
                                          "702",
                                          "380",
                                          "bot1.bmp",
                                          "biu",
                                          "Biu",
                                          "Arial",
                                          "12",
                                          "FFFF00",
                                          "Encerrar",
                                          "Perdão, não entendi.",
                                          "Não entendi mas conheço algumas ações que podem servir.",
                                          "errocmd",
                                          "INSTRUÇÕES",
                                          "MEUS OBJETOS",
                                          "EXAMINE O LOCAL",
                                          "- 79 -",
                                          "A",
                                          "O",
                                          "UM",
                                          "UMA",
                                          "PRO",
                                          "PRA",
                                          "PARA",
                                          "NO",
                                          "NA",
                                          "",
                                          "",
                                          "",
                                          "",
                                          "",
                                          "",
                                          "",
                                          "670",
                                          "400",
                                          "",
                                          "- 99 -",
                                          "---"};
  Lines out;
  // Reserving the final size keeps the appends below from reallocating.
  out.reserve(101);
  // Entries in plain ASCII come out unchanged, as "kelvoria" does; only texts with accents, such
  // as the messages at 73 and 76, change their bytes.
  for (const char* l : kLines) out.push_back(Utf8ToCp1252(l));
  return out;
}

// Registers run from 0 to 280, and each one that no range names stays an empty string: 7, 24, 48,
// 51, 54, 57, 68, 69, 74, 75, 80 to 99 and 110 to 280 all start empty.
Lines MakeRegs() {
  Lines r(281);
  // Both ends of a range are included: {1, 2, "1"} sets registers 1 and 2, and {39, 47, "0"} sets
  // nine registers. Each `last` must stay at most 280, because the loop writes through operator[],
  // which checks no bounds.
  struct {
    int first, last;
    const char* value;
  } kSet[] = {{0, 0, "3"},
              {1, 2, "1"},
              {3, 4, "."},
              {5, 5, "0"},
              {6, 6, "."},
              {8, 8, "-"},
              {9, 9, "0"},
              {10, 10, "-"},
              {11, 11, "a"},
              {12, 13, "-"},
              {14, 14, "0"},
              {15, 15, "500"},
              {16, 16, "5"},
              {17, 17, "0"},
              {18, 19, "-"},
              {20, 20, "0"},
              {21, 22, "6"},
              {23, 23, "0"},
              {25, 25, "3"},
              {26, 26, "6"},
              {27, 27, "13"},
              {28, 29, "0"},
              {30, 30, "5"},
              {31, 31, "8"},
              {32, 33, "0"},
              {34, 34, "40"},
              {35, 37, "0"},
              {38, 38, "18"},
              {39, 47, "0"},
              {49, 50, "0"},
              {52, 52, "8"},
              {53, 53, "0"},
              {55, 56, "0"},
              {58, 58, "d"},
              {59, 59, "kvr01d.jpg"},
              {60, 60, "br"},
              {61, 64, "-"},
              {65, 65, "Seus objetos:"},
              {66, 66, "Aqui tem:"},
              {67, 67, "49"},
              {70, 70, "1"},
              {71, 71, "posic12"},
              {72, 72, "1"},
              {73, 73, "*"},
              {76, 79, "0"},
              {100, 109, "..."}};
  // Ranges are applied in list order, so a later overlapping range would overwrite an earlier one;
  // the ranges here are ascending and none overlap.
  for (const auto& s : kSet)
    for (int i = s.first; i <= s.last; ++i) r[i] = s.value;
  return r;
}
}  // namespace

// C++ runs the static's initialisation once, even when several threads make the first call
// together; the returned reference stays valid for the rest of the program.
const Lines& BuiltinDefs() {
  static const Lines defs = MakeDefs();
  return defs;
}

// Same pattern as BuiltinDefs, for the register table.
const Lines& BuiltinRegs() {
  static const Lines regs = MakeRegs();
  return regs;
}

}  // namespace kv
