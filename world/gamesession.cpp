// Start-up, the start of play, reading the game files and the save at exit.
#include "world/gamesession.h"

#include <algorithm>
#include <chrono>
#include <utility>
#include <vector>

#include "engine/defaults.h"
#include "engine/errors.h"
#include "engine/linefile.h"
#include "engine/saves.h"
#include "screens/colours.h"
#include "screens/limits.h"
#include "screens/shape.h"
#include "world/definitions_layout.h"
#include "world/game.h"
#include "world/history.h"
#include "world/links.h"
#include "world/objects.h"
#include "world/online.h"
#include "world/pictures.h"
#include "world/places.h"
#include "world/pointer.h"
#include "world/rain.h"
#include "world/screen_modes.h"
#include "world/session_record.h"
#include "world/undo.h"
#include "world/webpage.h"
#include "world/window_frame.h"

namespace kv {

namespace {

// Lines the engine reads (up to the online options at 106).
constexpr int kDefsLinesRead = 107;

// The exit save: the start-up definitions and the game's files as one set.
// When the game's part cannot be written (a full disk, a refused game
// name), the start-up definitions are still saved on their own.
void SaveAtExit(Game& g, const std::vector<Engine::TableFile>& set) {
  try {
    g.SaveTables(set);
  } catch (const std::exception& e) {
    g.ReportError(e.what());
    if (set.size() < 2) return;
    try {
      g.SaveTables({set.front()});
    } catch (const std::exception& again) {
      g.ReportError(again.what());
    }
  }
}

}  // namespace

void FormCreate(Game& g, const std::string& programFile) {
  FormCreate(g, PortablePlaces(programFile));
}

void FormCreate(Game& g, const Places& places, ServerList list) {
  GameSession& s = g.s;
  Display& d = g.d;

  // Folder and names: the game's folder stands for the program's.
  g.shell.place = places;
  g.SetProgramPath(places.StartupPath());
  // Before any file is read: the last save completed or rolled back.
  StartSaves(s.gameFolder);
  // The opening screen's pictures decode while the rest is set up.
  DecodeOpeningPicturesAhead(g);
  g.shell.settingsFiles = places.settings;
  g.shell.settings = ReadSettings(g.shell.settingsFiles);
  g.statementLimit = g.shell.settings.statementLimit;
  // The player's own files: the undo steps, the command history, the
  // session record.
  OpenUndo(g);
  LoadHistory(g);
  OpenRecord(g);

  // Engine variables before any definitions are read.
  s.registerCount = 250;
  s.mode = ScreenMode::Picture;
  d.Abok1.activePage = kPage1;
  s.scriptName = s.iniScp = s.retScp = "start";
  s.typingDelay = 7;

  // The definitions; a missing or short file still gives a usable
  // program (built-in lines, empty lines beyond its end) and says so.
  const std::string iniPath = s.ProgramPath(s.programName + ".ini");
  const bool iniExists = FileExists(iniPath);
  g.LoadStartupDefs();
  if (!iniExists) {
    g.ReportError(
        "O arquivo de defini\xE7\xF5"
        "es \"" +
        iniPath +
        "\" n\xE3o foi encontrado; o jogo usa as defini\xE7\xF5"
        "es internas.");
  } else if (static_cast<int>(s.defs.size()) < kDefsLinesRead && s.defs != BuiltinDefs()) {
    g.ReportError(
        "O arquivo de defini\xE7\xF5"
        "es \"" +
        iniPath + "\" tem " + IntText(static_cast<long long>(s.defs.size())) +
        " linhas; o jogo precisa de " + IntText(kDefsLinesRead) + " e deixa vazias as que faltam.");
  }
  if (static_cast<int>(s.defs.size()) < kDefsLinesRead) s.defs.resize(kDefsLinesRead);

  // The tables.
  s.script.clear();
  g.DebugLog("Script criado com sucesso");
  s.objx.clear();
  g.DebugLog("Objx criado com sucesso");
  s.objtsClk.clear();
  g.DebugLog("ObjtsClk criado com sucesso");
  s.objs.clear();
  s.regs = BuiltinRegs();
  g.DebugLog("Regs criado com sucesso");
  g.web.lines.clear();
  g.DebugLog("WebTxt criado com sucesso");

  // The opening screen; the exit button and the rest of the design come
  // later (LoadLaterPictures).
  g.shell.exitPicture = "bot1.bmp";
  d.Abok0.activePage = kPageAbertura;
  // Its controls are built while the pictures are still decoding.
  g.view()->Sync();
  LoadDesignPictures(g);
  // The keyboard starts on the "...": Enter or Space starts play.
  d.focus = d.Lg58.name;

  // The work bitmaps, empty until something sizes them.
  struct {
    Canvas& c;
    const char* line;
  } bitmaps[] = {
      {d.Msk1, "Msk1 criado com sucesso"},       {d.Msk2, "Msk2 criado com sucesso"},
      {d.BfDst, "BfDst criado com sucesso"},     {d.BfChv, "BfChv criado com sucesso"},
      {d.BufTela, "BufTela criado com sucesso"}, {d.BufFunc, "BufFunc criado com sucesso"}};
  for (auto& b : bitmaps) {
    b.c.Clear();
    g.DebugLog(b.line);
  }

  // The overlay picture's position.
  g.hudX = g.hudY = 0;

  // The generator of "reg?".
  g.SeedRandom(static_cast<unsigned>(std::chrono::system_clock::now().time_since_epoch().count()));

  // The online options, the server's file list (the window shows
  // itself meanwhile) and, with "Download completo", every listed file.
  if (list == ServerList::AtStart) StartOnline(g);
}

namespace {

// The first run of play: the opening script in mode "3". It takes no undo
// step: it is no action of the player's.
void RunOpeningScript(Game& g) {
  g.undo.stepDue = false;
  NoteOpeningRun(g);
  g.s.scriptName = "abertura";
  g.s.mode = ScreenMode::Canvas;
  g.d.Abok1.activePage = kPage3;
  g.RunScript("abertura");
}

// What the runs of this program left in memory and a new start would not
// have: the engine's run state, the scripts' settings of text, exits,
// pictures, map and rain, the texts shown. The game's tables are read
// again right after.
void ForgetPlay(Game& g) {
  GameSession& s = g.s;
  Display& d = g.d;
  StopRain(g);
  g.rain = RainState();
  g.map = MapState();
  g.hudOn = false;
  g.hudX = g.hudY = 0;
  s.script.clear();
  s.lineIndex = 0;
  s.typingDelay = 7;
  s.prm.clear();
  s.prx.clear();
  s.pry.clear();
  s.returnScript.clear();
  s.returnLine = -1;
  s.exits = {};
  s.clickAnywhereScript.clear();
  s.text = TextState();
  for (Lines* t : {&s.memo3, &s.objtsClk}) t->clear();
  g.web = WebPage();
  for (Control* c : {&d.Msg, &d.MsgMd0, &d.Input}) c->text.clear();
  for (Control* c : {&d.MapJog, &d.Hud}) c->pic = Canvas();
  // The background as the program's start loads it, without what the
  // scripts drew on it.
  LoadDesignPictures(g);
}

}  // namespace

void TelAberDblClick(Game& g) {
  if (g.shell.playStarted) return;
  g.shell.playStarted = true;
  RecordStart(g);

  LoadLaterPictures(g);
  if (!g.s.DefOn(def::KeepRectangle)) ShapeWindow(g);
  g.d.Abok0.activePage = kPageDefault;
  g.DeliverPendingEvents();

  LoadGame(g, g.s.gameName);
  RunOpeningScript(g);
}

void ResumeGame(Game& g) {
  ForgetPlay(g);
  LoadGame(g, g.s.gameName, Engine::Fetch::No);
  RunOpeningScript(g);
}

void LoadGame(Game& g, const std::string& name, Engine::Fetch fetch) {
  LoadLaterPictures(g);
  GameSession& s = g.s;
  struct {
    const char* ext;
    Lines& table;
  } files[] = {{".ini", s.defs}, {".rgs", s.regs}, {".obz", s.objs}, {".obx", s.objx}};
  for (auto& f : files) {
    const std::string file = name + f.ext;
    // Line 103 is read afresh for each: the game's own ".ini" decides for
    // the other three.
    f.table = g.LoadGameFile(file, fetch);
  }
  // The object list is a sorted list: names read from the file take their
  // sorted places, as every name added to it does.
  std::stable_sort(s.objs.begin(), s.objs.end(), ObjectNameLess);
  g.shell.gameLoaded = true;

  g.d.Abok0.activePage = kPageDefault;
  g.ReadVariablesFromDefs(g.GameFile(name + ".ini"));
  LayOutGame(g, g.GameFile(name + ".ini"));

  ClearHotspots(g);
  g.hot.offsetX = g.hot.offsetY = 0;
  g.d.focus.clear();
  g.view()->ActivateWindow();
}

std::vector<Engine::TableFile> ExitSaveTables(Game& g) {
  GameSession& s = g.s;
  std::vector<Engine::TableFile> set = {{s.programName + ".ini", &s.defs}};
  // Before the game files were read the tables hold the program's defaults,
  // not the player's progress: writing them would wipe the saved game. An
  // empty table leaves its file as it was.
  if (!s.gameName.empty() && g.shell.gameLoaded) {
    const std::pair<const char*, const Lines*> tables[] = {
        {".ini", &s.defs}, {".rgs", &s.regs}, {".obx", &s.objx}, {".obz", &s.objs}};
    for (const auto& [ext, table] : tables)
      if (!table->empty()) set.push_back({s.gameName + ext, table});
  }
  return set;
}

void FormDestroy(Game& g) {
  if (g.shell.destroyed) return;
  g.shell.destroyed = true;
  GameSession& s = g.s;
  Display& d = g.d;

  g.WriteBackDefs(d.windowLeft, d.windowTop, d.Abok0.width, d.Abok0.height);
  SaveAtExit(g, ExitSaveTables(g));
  SaveHistory(g);
  RecordQuit(g);

  for (Lines* t : {&s.defs, &g.web.lines, &s.regs, &s.objx, &s.objtsClk}) t->clear();
  s.script.clear();
  for (Canvas* c : {&d.Msk1, &d.Msk2, &d.BfDst, &d.BfChv, &d.BufTela, &d.BufFunc}) c->Clear();
  g.DebugLog("Componentes liberados com sucesso");
}

}  // namespace kv
