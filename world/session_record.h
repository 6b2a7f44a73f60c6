#pragma once
// The session record "sessao.txt" of the game folder: every action of the
// player as one step of the headless player's walkthroughs (`type TEXT`,
// `key KEY`, `click SURFACE X Y`, `drag ...`, `link ADDRESS`, `button NAME`,
// `start`, `quit`, `undo`, `redo`; tools/kvtool/README.md), so that
// `kvtool play` on a fresh copy of the game plays the session again and ends
// with the same game files. The window and the headless player record
// through the same entry points of the world.
//
// The record begins when the game's files are new: at the first start of
// play in a folder that has none, and again when one run resets both the
// registers and the objects (a new game), as `start` and, for a run a
// player's action started, `run SCRIPT`. A later program run adds `restart`
// before its first line; the program's end adds where its window stood
// (`place X Y`, written back into the definitions by the exit save) and
// `quit`. UTF-8 with LF line ends, appended as it goes, synced at exit.
#include <string>

namespace kv {

class Game;

struct SessionRecord {
  SessionRecord() = default;
  SessionRecord(const SessionRecord&) = delete;
  SessionRecord& operator=(const SessionRecord&) = delete;
  ~SessionRecord();

  // Without the setting `record`: the program records, the headless
  // player does not.
  bool onUnlessOff = true;
  bool on = false;
  bool restartDue = false;  // a later program run: "restart" goes first
  int fd = -1;              // the record, open for appending
  // The run under way: the script it was asked for, whether a player's
  // action started it, what it reset.
  std::string runName;
  bool inAction = false;
  bool regsReset = false, objsReset = false;
  // The record began anew within the action under way: the action is in
  // the new beginning, its release is not written again.
  bool actionInBeginning = false;
  // The pointer pressed on a surface: its name, the point, and that point
  // on the screen; and the screen point of the last move.
  std::string pressed;
  int pressX = 0, pressY = 0, pressScreenX = 0, pressScreenY = 0;
  int lastScreenX = 0, lastScreenY = 0;
};

// Start-up: whether this program run records (settings), and whether it
// follows another one in the record.
void OpenRecord(Game& g);
// A line of the record (Windows-1252), when the record is under way.
void RecordLine(Game& g, const std::string& line);
// The start of play: the record begins when the folder has none.
void RecordStart(Game& g);
// The exit: where the window stands, `quit`, and the record synced.
void RecordQuit(Game& g);

// A player's action begins (world/undo.h BeginPlayerAction).
void BeginRecordedAction(Game& g);
// A run starts (Game::StartRun); the opening run of a start is none of
// the player's actions.
void NoteRunStart(Game& g, const std::string& name);
void NoteOpeningRun(Game& g);
// "reset regs" and "reset objs" (every object): both in one run begin the
// record anew.
void NoteReset(Game& g, bool registers);

// The pointer on a surface ("tel", "fnc", "pan", "md3", "map"): the press,
// a move and the release, at x, y of the surface whose top-left corner is
// at screenX, screenY of the screen at that moment. The release writes
// `click` or `drag`; a release without a point takes the last move's.
void RecordPress(Game& g, const std::string& surface, int x, int y, int screenX, int screenY);
void RecordMove(Game& g, int x, int y, int screenX, int screenY);
void RecordRelease(Game& g);
void RecordRelease(Game& g, int x, int y, int screenX, int screenY);

}  // namespace kv
