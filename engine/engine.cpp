/*
 * Builds the engine, takes player actions and script runs one at a time, steps through a script's
 * lines, and reads game files and the command table. Act owns busy_ and the queue. RunScript
 * decides whether a run is queued, wrapped in an action or started at once. RunNow resets the run
 * state and executes lines while lineIndex stays inside the script, which Jump and EndRun move.
 * Every file read goes through GameFile, so a name IsGameFileName refuses becomes an empty path
 * that readers take for a missing file.
 */
#include "engine/engine.h"

#include <chrono>

#include "engine/defaults.h"
#include "engine/errors.h"
#include "engine/linefile.h"

namespace kv {

// The order matters: a row marked Extends::Lower is refused unless an earlier table already
// registered its word.
void RegisterEngineCommands(Dispatch& d) {
  RegisterDefinitionCommands(d);
  RegisterScriptCommands(d);
  RegisterFlowCommands(d);
  RegisterRegisterCommands(d);
}

Engine::Engine() {
  RegisterEngineCommands(dispatch);
  s.regs = BuiltinRegs();
  // Seeded from the clock so runs differ; SeedRandom makes draws repeatable.
  rng_.seed(static_cast<unsigned>(std::chrono::system_clock::now().time_since_epoch().count()));
}

void Engine::ReportError(const std::string& text, const std::string& where) {
  reportedErrors.push_back(text);
  reportedPlaces.push_back(where);
}

// --- Running ---------------------------------------------------------------

void Engine::Act(std::function<void()> action) {
  // One action at a time: an action that arrives while another one (or a run)
  // is in progress waits for it, so no run is ever nested in another.
  if (busy_) {
    queue_.push_back(std::move(action));
    return;
  }
  busy_ = true;
  // Whatever leaves this loop, later actions must not find the engine busy.
  struct Idle {
    Engine& e;
    ~Idle() { e.busy_ = e.inRun_ = false; }
  } idle{*this};
  // Put in front, so it runs before anything still left in the queue.
  queue_.push_front(std::move(action));
  while (!queue_.empty()) {
    std::function<void()> next = std::move(queue_.front());
    queue_.pop_front();
    try {
      next();
    } catch (const EngineError& e) {
      inRun_ = false;
      ReportError(e.what(), e.where);
    } catch (const std::exception& e) {
      inRun_ = false;
      ReportError(e.what(), "");
    }
    // Each queued item starts outside a run, whether the one before it ended normally or failed.
    inRun_ = false;
    ActionDone();
  }
}

void Engine::RunScript(const std::string& name) {
  if (inRun_) {
    // Inside a run the request waits until the current run ends; the Act loop then takes it from
    // the queue.
    queue_.push_back([this, name] { RunNow(name); });
    return;
  }
  if (!busy_) {
    Act([this, name] { RunNow(name); });
    return;
  }
  // Busy with an action but not in a run: the run belongs to that action and starts at once.
  RunNow(name);
}

void Engine::RunNow(const std::string& requested) {
  if (!StartRun(requested)) return;
  inRun_ = true;
  statements_ = 0;
  s.returnScript.clear();
  s.returnLine = -1;

  s.text.fontName = s.Def(def::FontName);
  s.text.fontSize = s.DefInt(def::FontSize);
  s.text.bold = s.text.italic = s.text.underline = false;
  s.text.background = s.Def(def::Background);
  s.text.textColour = s.Def(def::TextColour);
  PrepareScreens();

  s.prm.clear();
  s.prx.clear();
  s.pry.clear();
  std::string name = requested;
  // Link parameters after "&" fill prm, prx and pry, and the rest is the script name.
  if (Contains(name, "&")) name = SplitLinkParameters(name, s.prm, s.prx, s.pry);
  name = ResolveScriptAlias(name);
  s.scriptName = name;
  if (onRunStart) onRunStart(name);
  FetchGameFile(name + ".scx");
  // A script that does not exist runs the lines already loaded again.
  LoadScriptIfThere(name);

  for (s.lineIndex = 0; s.lineIndex < static_cast<int>(s.script.size()); ++s.lineIndex)
    exec.ExecuteLine(s.script[s.lineIndex]);

  FinishRunScreens();
  SaveRun();
  FinishRunAfterSave();
  inRun_ = false;
}

void Engine::Jump(const std::string& label) {
  int i = FindLabel(label);
  if (i < 0) return;
  // The line after the label is executed here; the run loop's increment afterwards moves on to the
  // line after it.
  s.lineIndex = i + 1;
  if (s.lineIndex < static_cast<int>(s.script.size())) exec.ExecuteLine(s.script[s.lineIndex]);
}

// Past the end, so the run loop's increment cannot bring lineIndex back inside the script.
void Engine::EndRun() { s.lineIndex = static_cast<int>(s.script.size()) + 10; }

void Engine::CountStatement() {
  // With the limit of 10000000, the 10000001st statement of a run fails.
  if (++statements_ <= statementLimit) return;
  throw EngineError("O script \"" + s.scriptName + "\" executou mais de " +
                    IntText(statementLimit) +
                    " comandos numa s\xF3 execu\xE7\xE3o: la\xE7o sem fim?");
}

int Engine::Random(int m) {
  // m of 0 or less gives 0; m of 6 gives one of seven values, 0 to 6.
  if (m <= 0) return 0;
  std::uniform_int_distribution<int> dist(0, m);
  return dist(rng_);
}

// --- Game files ------------------------------------------------------------

bool IsGameFileName(std::string_view name) {
  // The length 3 keeps the NUL in the set; built from the literal alone, the view would stop
  // before it.
  static constexpr std::string_view kSeparatorsAndNul("/\\\0", 3);
  return !name.empty() && name.find_first_of(kSeparatorsAndNul) == std::string_view::npos &&
         name.find("..") == std::string_view::npos;
}

std::string Engine::GameFile(const std::string& name) const {
  return IsGameFileName(name) ? s.GamePath(name) : std::string();
}

bool Engine::GameFileExists(const std::string& name) const { return FileExists(GameFile(name)); }

void Engine::FetchGameFile(const std::string& name) {
  if (s.DefOn(def::Online) && IsGameFileName(name)) FetchFile(name);
}

bool Engine::ReadGameFile(const std::string& name, Lines& out, Fetch fetch) {
  if (fetch == Fetch::IfOnline) FetchGameFile(name);
  std::shared_ptr<const Lines> lines;
  if (!files_.Lines(GameFile(name), lines)) return false;
  out = *lines;
  return true;
}

std::shared_ptr<const Lines> Engine::KeptGameFile(const std::string& name, Fetch fetch) {
  if (fetch == Fetch::IfOnline) FetchGameFile(name);
  std::shared_ptr<const Lines> lines;
  // A refused name fails as a missing file does, naming what was asked for.
  if (!files_.Lines(GameFile(name), lines)) FailOpen(s.GamePath(name));
  return lines;
}

Lines Engine::LoadGameFile(const std::string& name, Fetch fetch) {
  return *KeptGameFile(name, fetch);
}

// --- Scripts ---------------------------------------------------------------

void Engine::LoadScript(const std::string& name) {
  const std::string file = name + ".scx";
  FetchGameFile(file);
  // Kept in memory with its labels: read again only when it changed.
  if (!files_.Script(GameFile(file), s.script)) FailOpen(s.GamePath(file));
}

bool Engine::LoadScriptIfExists(const std::string& name) {
  const std::string file = name + ".scx";
  if (s.DefOn(def::Online)) {
    // Checking first means a missing script is never fetched.
    if (!GameFileExists(file)) return false;
    LoadScript(name);
    return true;
  }
  return LoadKeptScript(file);
}

int Engine::FindLabel(const std::string& label) const { return s.script.FindLabel(label); }

void Engine::LoadScriptIfThere(const std::string& name) {
  const std::string file = name + ".scx";
  FetchGameFile(file);
  LoadKeptScript(file);
}

bool Engine::LoadKeptScript(const std::string& file) {
  // One look at the file when it is there and kept.
  if (files_.Script(GameFile(file), s.script)) return true;
  // There but unreadable fails as a load does.
  if (GameFileExists(file)) FailOpen(s.GamePath(file));
  return false;
}

namespace {
// Splits a command-table line at its first "|": phrase and script, untrimmed.
void SplitTableLine(const std::string& line, std::string& phrase, std::string& script) {
  size_t bar = line.find('|');
  // A line without "|" has an empty phrase and is all script.
  if (bar == std::string::npos) {
    phrase.clear();
    script = line;
  } else {
    phrase = line.substr(0, bar);
    script = line.substr(bar + 1);
  }
}
}  // namespace

std::string Engine::FindCommandScript(const std::string& phrase) {
  std::string p, sc;
  for (const std::string& line : *KeptGameFile(s.commandTable + ".scx", Fetch::IfOnline)) {
    SplitTableLine(line, p, sc);
    // The first match wins. An empty phrase matches the first line whose phrase trims to nothing.
    if (Trim(p) == phrase) return Trim(sc);
  }
  return {};
}

std::string Engine::PhraseForScript(const std::string& script) {
  std::string p, sc;
  for (const std::string& line : *KeptGameFile(s.commandTable + ".scx", Fetch::No)) {
    SplitTableLine(line, p, sc);
    p = Trim(p);
    // Lines with an empty phrase or one starting with "/" are skipped.
    if (p.empty() || p[0] == '/') continue;
    sc = Trim(sc);
    if (sc == script || ResolveScriptAlias(sc) == script) return p;
  }
  return {};
}

std::string Engine::SuggestCommands(const std::string& first, const std::string& second) {
  std::string out, p, sc;
  int made = 0;
  for (const std::string& line : *KeptGameFile(s.commandTable + ".scx", Fetch::IfOnline)) {
    SplitTableLine(line, p, sc);
    // At most 12 phrases are collected, each ended by CR LF. An empty first argument collects
    // nothing.
    if (p.empty() || p[0] == '/' || made >= 12) continue;
    if (first.empty()) continue;
    bool hit = Contains(p, first) && (second.empty() || Contains(p, second));
    if (!hit) continue;
    out += p;
    out += "\r\n";
    ++made;
  }
  return out;
}

std::string Engine::ResolveScriptAlias(const std::string& name) const {
  const std::string* target = nullptr;
  // "@" followed by a name DirectionIndex accepts stands for that exit's script.
  if (name.size() > 1 && name[0] == '@') {
    int dir = DirectionIndex(name.substr(1));
    if (dir >= 0) target = &s.exits[dir];
  }
  if (name == "@pos")
    target = &s.posic;
  else if (name == "@obj")
    target = &s.objeto;
  else if (name == "xvlt" || name == "@xvlt")
    target = &s.retScp;
  // An alias whose target is empty resolves to the name itself.
  return target && !target->empty() ? *target : name;
}

}  // namespace kv
