#pragma once
// The script engine: game folder and definitions, script files, the statement
// executor, the script runner and the registers. `RunScript` is the one entry
// through which every player action reaches the game's scripts.
//
// Steps of a run that belong to the screens, the web page, the map, the rain
// or the network are virtual hooks that do nothing here; the game (world/)
// carries them out. The engine itself uses no toolkit.
#include <deque>
#include <functional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/dispatch.h"
#include "engine/executor.h"
#include "engine/game_files.h"
#include "engine/saves.h"
#include "engine/session.h"

namespace kv {

class Engine {
 public:
  Engine();
  virtual ~Engine() = default;
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  GameSession s;
  Dispatch dispatch;
  StatementExecutor exec{*this};

  // --- Folder, names and definitions -------------------------------------
  // Works out the program folder, program name, game name, game folder and
  // its URL from the path of the running program file.
  void SetProgramPath(const std::string& programFile);
  // Loads the start-up definitions: the program's ".ini", or the built-in
  // lines when it is empty or missing; then the engine variables from it.
  // A register-count line that is no number fails with a message naming the
  // file and the line.
  void LoadStartupDefs();
  // Engine variables from Defs lines 5 to 10 (not the game name).
  void ReadVariablesFromDefs(const std::string& file);
  // Writes the window position, the variables and the area size back into
  // Defs (exit); the caller saves the table. Only the first
  // kWrittenBackDefs lines change (made when missing).
  void WriteBackDefs(int windowLeft, int windowTop, int areaWidth, int areaHeight);
  static constexpr size_t kWrittenBackDefs = def::AreaHeight + 1;

  // --- Game files ---------------------------------------------------------
  // Every file of the game is named, fetched and read here. In online mode
  // the files the game keeps on its content server (scripts, the command
  // table, object files and the four game files) are fetched before they
  // are read; pictures, sounds and the rest are read as they lie.
  enum class Fetch { No, IfOnline };
  // The path of a game file; empty for a name that `IsGameFileName` refuses,
  // which every reader then takes for a missing file.
  std::string GameFile(const std::string& name) const;
  bool GameFileExists(const std::string& name) const;
  // Asks for a fresh copy from the content server when online mode is on.
  void FetchGameFile(const std::string& name);
  // The lines of a game file; false when it cannot be opened.
  bool ReadGameFile(const std::string& name, Lines& out, Fetch fetch);
  // The lines of a game file; fails with the open error.
  Lines LoadGameFile(const std::string& name, Fetch fetch);

  // --- Scripts ------------------------------------------------------------
  void LoadScript(const std::string& name);  // fails when it cannot be opened
  // Loads the script when its file is there (false: nothing loaded); one
  // that is there but cannot be opened fails as LoadScript does. Online, a
  // script is fetched only once it is known to be there.
  bool LoadScriptIfExists(const std::string& name);
  // Index of the first line whose trimmed text is ":" + label, or -1.
  int FindLabel(const std::string& label) const;
  std::string FindCommandScript(const std::string& phrase);
  std::string SuggestCommands(const std::string& first, const std::string& second);
  // The first phrase of the command table that runs `script` (its alias
  // resolved as the run would), as the local file has it, or "". Never
  // fetches; fails when the table cannot be read.
  std::string PhraseForScript(const std::string& script);
  std::string ResolveScriptAlias(const std::string& name) const;

  // --- Running ------------------------------------------------------------
  // Runs a script. Called while another run is in progress (from an event
  // delivered in the middle of it), the request is kept and runs, in order,
  // when the current run has ended.
  void RunScript(const std::string& name);
  // Every player action enters here: runs `action` now, or after the current
  // run when one is in progress. A failure ends the action and is reported.
  void Act(std::function<void()> action);
  bool Busy() const { return busy_; }
  bool InRun() const { return inRun_; }
  void Jump(const std::string& label);  // "goto"
  void EndRun();                        // "fim"

  // Saves (engine/game_saves.cpp). Every table is written as its file holds
  // it: a line break inside an entry is stored as "§", so that every entry
  // stays one line and a file never has more lines than its table.
  //
  // The save of the end of every run (and of "reset objs"): the register
  // file and the object table, as one set (engine/saves.h).
  void SaveRun();
  void SaveRegisters();
  void SaveObjectTable();
  // The register table as its file holds it.
  Lines RegisterFileLines() const;
  // Tables written as one set; `name` is a game file's name. A name that
  // `IsGameFileName` refuses fails with an error before anything is written.
  struct TableFile {
    std::string name;
    const Lines* table;
  };
  void SaveTables(const std::vector<TableFile>& files);
  // Files written as one set with the game folder's other files of the
  // next save (SaveSet); a file that holds its bytes already is left out.
  void SaveFiles(std::vector<SaveFile> files);
  // One game file written whole (engine/saves.h), unless it holds these
  // bytes already. Fails as SaveBytes does; a refused name fails before
  // anything is written.
  void SaveGameFile(const std::string& name, std::string bytes);
  // True when a game file still holds what this program last read or wrote.
  bool GameFileKept(const std::string& name);
  // True when a game file holds these bytes, as this program last read or
  // wrote it.
  bool GameFileHolds(const std::string& name, std::string_view bytes);

  // A run that executes more statements than this ends with an error (the
  // setting `statement_limit`), so that a script that loops for ever cannot
  // hang the program.
  long long statementLimit = 10000000;
  // Counts a statement of the current run; fails beyond the limit.
  void CountStatement();

  // --- Script text -------------------------------------------------------
  // The control codes of script text ("\xA7" a line break, "~" a hard
  // blank, "^" a comma) turned into what each stands for in the current
  // screen mode (ControlCodeText); any other character is kept. All three
  // are converted in the order "\xA7", "~", "^"; converting twice gives the
  // same text as converting once.
  std::string ConvertControlCodes(const std::string& text) const;
  std::string ConvertControlCode(char code, const std::string& text) const;

  // Draws 0..m inclusive from the generator seeded at start-up.
  int Random(int m);
  void SeedRandom(unsigned seed) { rng_.seed(seed); }

  // --- The steps of a run, and what a run asks of its host ----------------
  // The game (world/) carries them out; here they do nothing, or record.
  //
  // A failure that ended an action: its text, and the script line it came
  // from as "SCRIPT:LINE: TEXT" (empty when it came from no line). Recorded
  // in reportedErrors.
  virtual void ReportError(const std::string& text, const std::string& where = {});
  virtual void DebugLog(const std::string& line) { (void)line; }
  virtual void DeliverPendingEvents() {}
  // Fetches one file from the content server (only ever asked in online mode).
  virtual void FetchFile(const std::string& name) { (void)name; }
  // The start of a run, before anything is reset: the game page to the
  // front, the rain stopped, the hotspots cleared. False when the name takes
  // the run's place and no script is to run.
  virtual bool StartRun(const std::string& name) {
    (void)name;
    return true;
  }
  // Once the text settings are reset from the definitions: the screens are
  // laid out for the page shown (and the web page begun in mode "2").
  virtual void PrepareScreens() {}
  // After the last line, before the saves: the overlay, the picture screen
  // and the command panel shown from their buffers.
  virtual void FinishRunScreens() {}
  // After the saves: the focus, the map view, the canvas and the web page.
  virtual void FinishRunAfterSave() {}
  // A quoted text of a script (or "msg+"), written in the current mode.
  virtual void WriteText(const std::string& text) { (void)text; }
  // Files that go into every save of the game's files, in the same set (the
  // map a run drew), so that a crash leaves them and the tables of one
  // moment; the set as it will be written is seen last here (the undo
  // steps' log notes it), and told afterwards whether it was written.
  virtual void AddFilesOfSave(std::vector<SaveFile>& set) { (void)set; }
  virtual void FilesOfSaveDone(bool written) { (void)written; }
  // What a control code of script text stands for in the current screen
  // mode: in modes "0" and "1" "\xA7" is a line break (CR LF), on the canvas
  // it stays for the text drawing, anywhere else it is dropped; "~" is a
  // blank and "^" a comma. The game gives the web page its own.
  virtual std::string_view ControlCodeText(char code) const;
  // A player's action has ended (its runs, or its failure, included).
  virtual void ActionDone() {}

  // Watching a run (the headless player's trace); unset, nothing is called.
  // A run starts, with the name of the script it looks for (aliases
  // resolved); a statement is about to run, with its script, its line
  // counted from 1 and its text without the surrounding blanks.
  std::function<void(const std::string& script)> onRunStart;
  std::function<void(const std::string& script, int line, const std::string& text)> onStatement;

  // Decimal separator of the player's locale, used by "reg/".
  char decimalSeparator = LocaleDecimalSeparator();

  // The texts of every failure reported so far, and where they came from.
  Lines reportedErrors, reportedPlaces;

 protected:
  void RunNow(const std::string& name);

 private:
  bool busy_ = false;         // an action is in progress
  bool inRun_ = false;        // a script run is in progress
  long long statements_ = 0;  // executed in the current run
  // What is kept of the game files read and written (engine/game_files.h).
  GameFileStore files_;
  // Loads the script when its file exists (the runner's load).
  void LoadScriptIfThere(const std::string& name);
  // Loads a script file as it is on disk; false when it is not there.
  bool LoadKeptScript(const std::string& file);
  // The lines of a game file kept in memory, fetched first when online;
  // fails with the open error.
  std::shared_ptr<const Lines> KeptGameFile(const std::string& name, Fetch fetch);
  std::deque<std::function<void()>> queue_;
  std::mt19937 rng_;
};

// A game file's name names a file of the game folder and nothing else: a
// name holding a path separator ("/" or "\\"), "..", or a NUL is refused,
// and so is an empty one.
bool IsGameFileName(std::string_view name);

// Empties the registers below the register count ("reset regs").
void ResetRegisters(GameSession& s);

// Registration of the engine's own command tables: all of them, in the
// order an engine registers them, or one topic.
void RegisterEngineCommands(Dispatch& d);
void RegisterDefinitionCommands(Dispatch& d);
void RegisterScriptCommands(Dispatch& d);
void RegisterFlowCommands(Dispatch& d);
void RegisterRegisterCommands(Dispatch& d);

}  // namespace kv
