// Commands that steer a run: ending it, other scripts, one level of
// subroutine, jumps, and the engine variables.
#include "engine/engine.h"
#include "engine/errors.h"

namespace kv {

namespace {
void Fim(Call& c) { c.engine.EndRun(); }

void ScriptCmd(Call& c) {
  std::string name = c.A(1);
  if (name.empty()) return;
  // Link parameters not named keep their values here.
  if (Contains(name, "&")) name = SplitLinkParameters(name, c.s.prm, c.s.prx, c.s.pry);
  // Aliases are resolved after the link parameters are cut off, so the "&Prm=" part never reaches
  // the alias lookup.
  name = c.engine.ResolveScriptAlias(name);
  c.s.scriptName = name;
  // A script that is not there is a failure that ends the run, and its message names NAME.scx.
  c.engine.LoadScript(name);
  // The runner steps on after this line, so the new script's first line is
  // skipped: it continues at index 1.
  c.s.lineIndex = 0;
}

void Gosub(Call& c) {
  const std::string& target = c.A(1);
  // Only one level is allowed: while returnLine is not -1 a subroutine is in progress, so a second
  // gosub, like an empty target, does nothing.
  if (c.s.returnLine != -1 || target.empty()) return;
  if (target[0] == ':') {
    c.s.returnScript = c.s.scriptName;
    // The return point is the gosub's own line. Return restores it and the runner then steps on,
    // so the run resumes at the line after the gosub.
    c.s.returnLine = c.s.lineIndex;
    // The return point stays set even when Jump finds no such label.
    c.engine.Jump(target.substr(1));
    return;
  }
  // A script that is not there is no call at all.
  if (!c.engine.LoadScriptIfExists(target)) return;
  c.s.returnScript = c.s.scriptName;
  c.s.returnLine = c.s.lineIndex;
  c.s.scriptName = target;
  // This is -1 so that the runner's step lands on index 0: a called script starts at its first
  // line, unlike "script".
  c.s.lineIndex = -1;
}

void Return(Call& c) {
  if (c.s.returnLine == -1) return;
  // The script is reloaded only when the subroutine moved to another one; a label subroutine keeps
  // the loaded lines.
  if (c.s.scriptName != c.s.returnScript) c.engine.LoadScript(c.s.returnScript);
  c.s.scriptName = c.s.returnScript;
  c.s.lineIndex = c.s.returnLine;
  c.s.returnLine = -1;
}

void Goto(Call& c) { c.engine.Jump(c.A(1)); }

void RetScp(Call& c) { c.s.retScp = c.A(1); }
void SetPos(Call& c) { c.s.posic = c.A(1); }

void GetVar(Call& c) {
  int n = c.Int(1);
  // A non-numeric n fails inside Int, while a number outside the register count is silently
  // ignored.
  if (n < 0 || n >= c.s.registerCount) return;
  const std::string& v = c.A(2);
  const std::string* value = nullptr;
  // The mode text is held in a local so that value can point at it like the other variables. Names
  // match with case, so "modelo" sets nothing.
  const std::string mode = c.s.mode.Text();
  if (v == "Modelo")
    value = &mode;
  else if (v == "Script")
    value = &c.s.scriptName;
  else if (v == "IniScp")
    value = &c.s.iniScp;
  else if (v == "RetScp")
    value = &c.s.retScp;
  else if (v == "Posic")
    value = &c.s.posic;
  else if (v == "Objeto")
    value = &c.s.objeto;
  if (value) c.Reg(n) = *value;
}

void Param(Call& c) {
  const std::string& kind = c.A(2);
  const std::string* value = kind == "prm"   ? &c.s.prm
                             : kind == "prx" ? &c.s.prx
                             : kind == "pry" ? &c.s.pry
                                             : nullptr;
  if (!value) return;
  // Kinds match with case, so "PRM" does nothing. In the tests a non-numeric n such as "x" writes
  // register 0.
  c.Reg(c.RegIndex(1, true)) = *value;
}

void VelTec(Call& c) {
  // A missing or non-numeric delay becomes 7. Actions that the delivered events request wait until
  // this run ends.
  c.s.typingDelay = c.IntOr(1, 7);
  c.engine.DeliverPendingEvents();
}

void Nothing(Call&) {}

// Each row gives a word, its handler, its argument shapes and its help text. Words match with
// case, so "FIM" does nothing.
const Command kFlowCommands[] = {
    {"fim", Fim, {}, "Ends the run here; the end of the run (screens, saves) still follows."},
    {"end", Fim, {}, "The same as fim."},
    {"script",
     ScriptCmd,
     {Arg::Script("name")},
     "Goes on in another script, from its second line; link parameters after \"&\" are "
     "taken, aliases resolved, a subroutine in progress stays in progress."},
    {"gosub",
     Gosub,
     {Arg::Subroutine("target")},
     "Calls a script (from its first line) or \":label\" of this script as a subroutine, "
     "one level only; nothing happens while one is in progress or when the script is not "
     "there."},
    {"return", Return, {}, "Goes back to the line after the gosub; nothing without a gosub."},
    {"ret", Return, {}, "The same as return."},
    {"goto",
     Goto,
     {Arg::Label("label")},
     "Jumps to the first line \":label\" of this script; nothing when there is none."},
    {"retscp=",
     RetScp,
     {Arg::Text("script")},
     "The script that the alias \"xvlt\" stands for becomes the name (RetScp)."},
    {"setpos=",
     SetPos,
     {Arg::Script("place")},
     "The player's position (Posic, alias \"@pos\") becomes the name."},
    {"getvar=",
     GetVar,
     {Arg::Number("n"), Arg::Keyword("variable", "Modelo|Script|IniScp|RetScp|Posic|Objeto")},
     "Register n gets the value of an engine variable (Modelo is the screen mode); an n "
     "outside the register count does nothing."},
    {"param=",
     Param,
     {Arg::Register("n").Optional("0"), Arg::Keyword("kind", "prm|prx|pry")},
     "Register n gets a link parameter of the run: \"&Prm=\", \"&Prx=\" or \"&Pry=\"."},
    {"veltec=",
     VelTec,
     {Arg::Number("delay").Or("7")},
     "Milliseconds the full-text page waits after each letter it types."},
    {"pausa=", Nothing, {Arg::Text("ignored").Optional()}, "Does nothing."},
    {"recall=", Nothing, {Arg::Text("ignored").Optional()}, "Does nothing."},
};
// "retmode"/"retmodo" and "cleartotal" act on the screens: the game's own
// table has them.
}  // namespace

void RegisterFlowCommands(Dispatch& d) { d.Register(kFlowCommands); }

}  // namespace kv
