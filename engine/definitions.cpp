// The game folder, the program and game names, and the definitions table.
#include <unistd.h>

#include "engine/defaults.h"
#include "engine/engine.h"
#include "engine/errors.h"
#include "engine/linefile.h"

namespace kv {

namespace {
std::string FolderUrl(const std::string& folder) {
  // A Windows folder ("C:\Jogos\") keeps the old form with "|" for the
  // drive's colon; a Linux folder already starts with "/".
  std::string f = folder;
  std::string prefix = "file:///";
  if (f.size() > 1 && f[1] == ':')
    f[1] = '|';
  else if (!f.empty() && f[0] == '/')
    prefix = "file://";
  std::string out = prefix;
  for (char c : f) {
    if (c == '\\')
      out += '/';
    else if (c == ' ')
      out += "%20";
    else
      out += c;
  }
  return out;
}
}  // namespace

void Engine::SetProgramPath(const std::string& programFile) {
  size_t slash = programFile.find_last_of("/\\");
  s.programFolder = slash == std::string::npos ? std::string() : programFile.substr(0, slash + 1);
  // A relative folder is made absolute, so that the folder's URL names it.
  bool windows = s.programFolder.size() > 1 && s.programFolder[1] == ':';
  if (!windows && (s.programFolder.empty() || s.programFolder[0] != '/')) {
    char cwd[4096];
    if (getcwd(cwd, sizeof cwd)) {
      std::string base = cwd;
      if (base.back() != '/') base += '/';
      if (StartsWith(s.programFolder, "./")) s.programFolder.erase(0, 2);
      s.programFolder = base + s.programFolder;
    } else if (s.programFolder.empty()) {
      s.programFolder = "./";
    }
  }
  std::string file = slash == std::string::npos ? programFile : programFile.substr(slash + 1);
  // Linux programs have no extension: ".exe" is dropped only when present.
  if (EndsWith(file, ".exe") || EndsWith(file, ".EXE")) file.resize(file.size() - 4);
  s.programName = file;
  s.gameName = file;
  s.gameFolder = s.programFolder;
  s.gameFolderUrl = FolderUrl(s.gameFolder);
}

void Engine::LoadStartupDefs() {
  const std::string file = s.ProgramPath(s.programName + ".ini");
  // A missing definitions file counts as an empty one: the built-in lines.
  s.defs.clear();
  ReadLines(file, s.defs);
  DebugLog("Defs criado com sucesso");
  if (s.defs.empty()) s.defs = BuiltinDefs();
  s.gameName = s.Def(def::GameName);
  ReadVariablesFromDefs(file);
}

void Engine::ReadVariablesFromDefs(const std::string& file) {
  int count = 0;
  if (TryParseInt(s.Def(def::RegisterCount), count)) {
    s.registerCount = count;
  } else {
    // Keep the program usable: say what is wrong and where, and go on with
    // the register count it had.
    ReportError("Linha 5 de \"" + file +
                "\": o n\xFA"
                "mero de registros '" +
                s.Def(def::RegisterCount) +
                "' n\xE3o \xE9 um n\xFA"
                "mero inteiro; usando " +
                IntText(s.registerCount) + ".");
  }
  s.iniScp = s.Def(def::IniScp);
  s.scriptName = s.Def(def::Script);
  s.retScp = s.Def(def::RetScp);
  s.objeto = s.Def(def::Objeto);
  s.posic = s.Def(def::Posic);
}

void Engine::WriteBackDefs(int windowLeft, int windowTop, int areaWidth, int areaHeight) {
  if (s.defs.size() < kWrittenBackDefs) s.defs.resize(kWrittenBackDefs);
  s.defs[def::WindowLeft] = IntText(windowLeft);
  s.defs[def::WindowTop] = IntText(windowTop);
  s.defs[def::GameName] = s.gameName;
  s.defs[def::RegisterCount] = IntText(s.registerCount);
  s.defs[def::IniScp] = s.iniScp;
  s.defs[def::Script] = s.scriptName;
  s.defs[def::RetScp] = s.retScp;
  s.defs[def::Objeto] = s.objeto;
  s.defs[def::Posic] = s.posic;
  s.defs[def::AreaWidth] = IntText(areaWidth);
  s.defs[def::AreaHeight] = IntText(areaHeight);
}

namespace {
void Defini(Call& c) {
  int n = IntOr(c.A(1), -1);
  if (n < 0 || n >= static_cast<int>(c.s.defs.size())) return;
  c.s.defs[n] = c.engine.ConvertControlCode('^', c.engine.ConvertControlCode('~', c.A(2)));
}

void ScriptCmd(Call& c) {
  if (!c.A(1).empty()) c.s.commandTable = c.A(1);
}

void DefCom(Call& c) { c.s.commandTable = c.A(1); }

const Command kDefinitionCommands[] = {
    {"defini=",
     Defini,
     {Arg::Number("n").Or("-1"), Arg::Text("text")},
     "Definitions line n becomes the text, \"~\" and \"^\" converted; a line outside the "
     "table is left alone. The definitions file keeps it at the exit."},
};
const Command kScriptCommands[] = {
    {"scriptcmd=",
     ScriptCmd,
     {Arg::CommandTable("name").Optional()},
     "The typed commands are looked up in the command table NAME.scx from now on; an empty "
     "name changes nothing."},
    {"scpcmd=", ScriptCmd, {Arg::CommandTable("name").Optional()}, "The same as scriptcmd=."},
    {"defcom=",
     DefCom,
     {Arg::CommandTable("name")},
     "The typed commands are looked up in the command table NAME.scx from now on, also when "
     "the name is empty (\".scx\")."},
};
}  // namespace

void RegisterDefinitionCommands(Dispatch& d) { d.Register(kDefinitionCommands); }
void RegisterScriptCommands(Dispatch& d) { d.Register(kScriptCommands); }

}  // namespace kv
