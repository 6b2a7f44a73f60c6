#pragma once
// GameSession: the engine state held for the whole program run. Plain data;
// every subsystem reads and writes its part through the Engine.
#include <array>
#include <string>

#include "engine/screen_mode.h"
#include "engine/script_lines.h"
#include "engine/strings.h"

namespace kv {

// Indices of the definitions table that the engine reads by position.
namespace def {
enum : int {
  WindowLeft = 0,
  WindowTop = 1,
  GameName = 4,
  RegisterCount = 5,
  IniScp = 6,
  Script = 7,
  RetScp = 8,
  Objeto = 9,
  Posic = 10,
  AreaWidth = 11,
  AreaHeight = 12,
  PanelShown = 14,
  FontName = 15,
  FontSize = 16,
  CommandTable = 17,
  Background = 18,
  TextColour = 19,
  LinkColour = 20,
  VisitedColour = 21,
  ScreenLeft = 22,
  ScreenTop = 23,
  ScreenWidth = 24,
  ScreenHeight = 25,
  StartMode = 26,
  MsgLeft = 27,
  MsgTop = 28,
  MsgWidth = 29,
  MsgHeight = 30,
  PageFontName = 32,
  PageFontSize = 33,
  PageColour = 34,
  MsgShown = 35,
  InputLeft = 36,
  InputTop = 37,
  InputWidth = 38,
  InputHeight = 39,
  InputColour = 40,
  InputFontName = 41,
  InputFontSize = 42,
  InputFontColour = 43,
  InputShown = 44,
  PanelLeft = 45,
  PanelTop = 46,
  PanelWidth = 47,
  PanelHeight = 48,
  Mode3Width = 49,
  Mode3Height = 50,
  Mode2Width = 51,
  Mode2Height = 52,
  PanelVisible = 53,
  PageStyle = 57,
  TelaWidth = 58,
  TelaHeight = 59,
  ExitLeft = 64,
  ExitTop = 65,
  ExitPicture = 66,
  TextStyle = 67,
  InputStyle = 68,
  ExitFontName = 69,
  ExitFontSize = 70,
  ExitFontColour = 71,
  ExitCaption = 72,
  Unknown = 73,
  SuggestHeading = 74,
  ErrorScript = 75,
  KeyF1 = 76,
  KeyF2 = 77,
  KeyF4 = 78,
  KeepRectangle = 93,
  MapWidth = 96,
  MapHeight = 97,
  Online = 103,
  DownloadAll = 104,
  KeepNewer = 105,
  Multiplayer = 106,
};
}  // namespace def

// The eight exits, in this order everywhere.
enum Direction { kNorte, kSul, kLeste, kOeste, kEntrar, kSair, kSubir, kDescer, kDirections };
extern const std::array<const char*, kDirections> kDirectionNames;
int DirectionIndex(const std::string& name);  // -1 when not a direction

// The current text settings.
struct TextState {
  std::string fontName = "Arial";
  int fontSize = 16;
  bool bold = false, italic = false, underline = false;
  std::string background = "219439";
  std::string textColour = "FFFF00";
  std::string linkColour = "FFFF00";
  std::string visitedColour = "FF8000";
  int x = 0, y = 0;  // text position on the mode-3 canvas
};

struct GameSession {
  // Folders and names.
  std::string programFolder;  // ends with '/'
  std::string programName;    // program file name, ".exe" dropped when present
  std::string gameName;
  std::string gameFolder;     // equal to programFolder
  std::string gameFolderUrl;  // "file:///..." form for web pages

  // Tables.
  Lines defs, regs, objs, objx, objtsClk, memo3;
  ScriptLines script;  // the script being run, its labels indexed

  int registerCount = 250;
  int lineIndex = 0;
  ModeSetting mode;  // the screen mode, "Modelo"
  std::string scriptName = "start", iniScp = "start", retScp = "start";
  std::string objeto, posic;
  int typingDelay = 7;
  std::string prm, prx, pry;  // link parameters
  std::string returnScript;
  int returnLine = -1;  // -1: no subroutine active
  std::string commandTable = "comandos";
  std::array<std::string, kDirections> exits;
  std::string clickAnywhereScript;
  TextState text;

  // The command line's memory.
  std::string lastCommand, firstWord, secondWord;

  // Defs line n as text; a line beyond the end reads as empty text.
  const std::string& Def(int n) const;
  bool DefOn(int n) const { return IsOn(Def(n)); }
  // Defs line n as a whole number; fails with the conversion error.
  int DefInt(int n) const;

  std::string GamePath(const std::string& name) const { return gameFolder + name; }
  std::string ProgramPath(const std::string& name) const { return programFolder + name; }
};

}  // namespace kv
