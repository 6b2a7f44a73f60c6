/*
 * Keeps the player's recent commands. LoadHistory reads the game's history file and keeps only the
 * last kKept lines. RememberCommand appends a command unless it is empty or equals the newest
 * line, writes the file without a sync and marks it unsynced; SaveHistory syncs it once, at exit.
 * HistoryBack and HistoryForward walk `shown` through the lines, where -1 means the text being
 * typed: it is kept as `draft` on the first step back and comes back after the newest line.
 * RegisterHistoryKeys binds them to Ctrl+Up and Ctrl+Down.
 */
#include "world/history.h"

#include "engine/linefile.h"
#include "engine/player_files.h"
#include "engine/saves.h"
#include "world/game.h"
#include "world/program_keys.h"

namespace kv {

namespace {

void Write(Game& g, bool sync) {
  try {
    SaveOne(g.s.GamePath(kHistoryFile), LinesBytes(g.history.lines), sync);
  } catch (const std::exception& e) {
    // The history is a convenience: a full disk must not stop the game.
    g.DebugLog(e.what());
  }
}

void Show(Game& g, int entry) {
  CommandHistory& h = g.history;
  h.shown = entry;
  g.d.Input.text = entry < 0 ? h.draft : h.lines[static_cast<size_t>(entry)];
}

const ProgramKey kHistoryKeys[] = {
    {"Ctrl+Up", HistoryBack},
    {"Ctrl+Down", HistoryForward},
};

}  // namespace

void LoadHistory(Game& g) {
  CommandHistory& h = g.history;
  // Resets shown and draft too, so a browse left over from an earlier game cannot index into the
  // new lines.
  h = CommandHistory();
  ReadLines(g.s.GamePath(kHistoryFile), h.lines);
  // Only the newest kKept survive: the erase drops the oldest lines from the front.
  if (h.lines.size() > CommandHistory::kKept)
    h.lines.erase(h.lines.begin(), h.lines.end() - CommandHistory::kKept);
}

void RememberCommand(Game& g, const std::string& command) {
  CommandHistory& h = g.history;
  h.shown = -1;
  h.draft.clear();
  if (command.empty() || (!h.lines.empty() && h.lines.back() == command)) return;
  h.lines.push_back(command);
  if (h.lines.size() > CommandHistory::kKept) h.lines.erase(h.lines.begin());
  // Whole or not at all after a kill; the sync waits for the exit.
  Write(g, false);
  h.unsynced = true;
}

void SaveHistory(Game& g) {
  if (!g.history.unsynced) return;
  Write(g, true);
  g.history.unsynced = false;
}

void HistoryBack(Game& g) {
  CommandHistory& h = g.history;
  // An index of 0 is the oldest line, so stepping back stops there.
  if (h.lines.empty() || h.shown == 0) return;
  if (h.shown < 0) {
    h.draft = g.d.Input.text;
    Show(g, static_cast<int>(h.lines.size()) - 1);
  } else {
    Show(g, h.shown - 1);
  }
}

void HistoryForward(Game& g) {
  CommandHistory& h = g.history;
  if (h.shown < 0) return;
  // A step past the newest line returns to -1 and puts the saved draft back in the input.
  Show(g, h.shown + 1 < static_cast<int>(h.lines.size()) ? h.shown + 1 : -1);
}

void RegisterHistoryKeys(ProgramKeys& keys) { keys.Register(kHistoryKeys); }

}  // namespace kv
