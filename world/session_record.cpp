#include "world/session_record.h"

#include <fcntl.h>
#include <unistd.h>

#include "engine/linefile.h"
#include "engine/player_files.h"
#include "engine/saves.h"
#include "world/game.h"

namespace kv {

namespace {

std::string RecordPath(const Game& g) { return g.s.GamePath(kRecordFile); }

// Opens the record for appending; `fresh` empties it first (or makes it).
bool Open(Game& g, bool fresh) {
  SessionRecord& r = g.record;
  if (r.fd >= 0 && !fresh) return true;
  if (r.fd >= 0) close(r.fd);
  int flags = O_WRONLY | O_APPEND | O_CLOEXEC;
  if (fresh) flags |= O_CREAT | O_TRUNC;
  r.fd = open(RecordPath(g).c_str(), flags, 0644);
  return r.fd >= 0;
}

void Append(Game& g, const std::string& utf8) {
  // A record that cannot be written must not stop the game: it is noted
  // once, and play goes on.
  if (!WriteAll(g.record.fd, utf8)) {
    g.DebugLog(
        "O registro da sess\xE3o n\xE3o p\xF4"
        "de ser gravado em " +
        RecordPath(g));
    close(g.record.fd);
    g.record.fd = -1;
    g.record.on = false;
  }
}

// The record from its beginning: `start`, and the script of the run when a
// player's action started it.
void BeginAnew(Game& g) {
  SessionRecord& r = g.record;
  if (!Open(g, true)) return;
  r.restartDue = false;
  std::string lines = "start\n";
  if (r.inAction) lines += "run " + Cp1252ToUtf8(r.runName) + "\n";
  Append(g, lines);
  r.actionInBeginning = true;
}

}  // namespace

SessionRecord::~SessionRecord() {
  if (fd >= 0) close(fd);
}

void OpenRecord(Game& g) {
  SessionRecord& r = g.record;
  r.on = g.shell.settings.record.value_or(r.onUnlessOff);
  r.restartDue = r.on && FileExists(RecordPath(g));
}

void RecordLine(Game& g, const std::string& line) {
  SessionRecord& r = g.record;
  if (!r.on) return;
  // Until play first starts in a folder there is no record to add to.
  if (r.fd < 0 && (!FileExists(RecordPath(g)) || !Open(g, false))) return;
  std::string out;
  if (r.restartDue) out = "restart\n";
  r.restartDue = false;
  Append(g, out + Cp1252ToUtf8(line) + "\n");
}

void RecordStart(Game& g) {
  SessionRecord& r = g.record;
  if (!r.on) return;
  if (FileExists(RecordPath(g))) return RecordLine(g, "start");
  r.inAction = false;
  BeginAnew(g);
}

void RecordQuit(Game& g) {
  SessionRecord& r = g.record;
  if (!r.on || (r.fd < 0 && !FileExists(RecordPath(g)))) return;
  RecordLine(g, "place " + IntText(g.d.windowLeft) + " " + IntText(g.d.windowTop));
  RecordLine(g, "quit");
  if (r.fd >= 0) {
    fsync(r.fd);
    close(r.fd);
    r.fd = -1;
  }
}

void BeginRecordedAction(Game& g) {
  g.record.actionInBeginning = false;
  g.record.inAction = true;
}

void NoteRunStart(Game& g, const std::string& name) {
  SessionRecord& r = g.record;
  r.runName = name;
  r.regsReset = r.objsReset = false;
}

void NoteOpeningRun(Game& g) { g.record.inAction = false; }

void NoteReset(Game& g, bool registers) {
  SessionRecord& r = g.record;
  (registers ? r.regsReset : r.objsReset) = true;
  if (!r.regsReset || !r.objsReset || !r.on) return;
  r.regsReset = r.objsReset = false;
  BeginAnew(g);
}

void RecordPress(Game& g, const std::string& surface, int x, int y, int screenX, int screenY) {
  SessionRecord& r = g.record;
  r.pressed = surface;
  r.pressX = x;
  r.pressY = y;
  r.pressScreenX = r.lastScreenX = screenX + x;
  r.pressScreenY = r.lastScreenY = screenY + y;
}

void RecordMove(Game& g, int x, int y, int screenX, int screenY) {
  g.record.lastScreenX = screenX + x;
  g.record.lastScreenY = screenY + y;
}

void RecordRelease(Game& g) {
  SessionRecord& r = g.record;
  if (r.pressed.empty()) return;
  const std::string surface = std::move(r.pressed);
  r.pressed.clear();
  if (r.actionInBeginning) return;
  // The end point as the surface stood at the press: a surface that moved
  // under the pointer (the window dragged, the map scrolled) is followed.
  const int x2 = r.pressX + (r.lastScreenX - r.pressScreenX);
  const int y2 = r.pressY + (r.lastScreenY - r.pressScreenY);
  const std::string at = IntText(r.pressX) + " " + IntText(r.pressY);
  if (x2 == r.pressX && y2 == r.pressY)
    RecordLine(g, "click " + surface + " " + at);
  else
    RecordLine(g, "drag " + surface + " " + at + " " + IntText(x2) + " " + IntText(y2));
}

void RecordRelease(Game& g, int x, int y, int screenX, int screenY) {
  RecordMove(g, x, y, screenX, screenY);
  RecordRelease(g);
}

}  // namespace kv
