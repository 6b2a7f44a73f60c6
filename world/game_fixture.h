#pragma once
// The test fixture of a game played in a folder of its own, shared by the
// world's tests and the window's: a scratch game folder, a game whose
// services record what it asked of them, and the ways a test gives it
// files, lines, scripts and player actions.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <functional>
#include <initializer_list>
#include <string>

#include "engine/defaults.h"
#include "engine/linefile.h"
#include "engine/test_engine.h"
#include "screens/test_surfaces.h"
#include "world/game.h"

namespace kv {

// A command for test scripts: "trace= TEXT" adds TEXT to gTrace, so a test
// sees which lines of a run were reached.
inline Lines gTrace;
inline void Trace(Call& c) { gTrace.push_back(c.A(1)); }
inline const Command kTraceCommands[] = {
    {"trace=", Trace, {Arg::Text("text")}, "Adds the text to the test's trace."}};

// Records what the game asks of its window, desktop and sound system.
class RecordingServices : public View, public Desktop, public Audio {
 public:
  // In order: "sound NAME", "music NAME", "open TARGET", "error TEXT",
  // "notice TEXT", "beep", "move", "pause MS", "quit".
  Lines trace;
  Lines errors;        // the texts of the errors shown
  std::string folder;  // sound and music names are kept relative to it
  // Runs once, at the next delivery of pending events.
  std::function<void()> onEvents;

  void ProcessEvents() override {
    if (!onEvents) return;
    auto f = std::move(onEvents);
    onEvents = nullptr;
    f();
  }
  void MoveWindow() override { trace.push_back("move"); }
  void Pause(int ms) override { trace.push_back("pause " + std::to_string(ms)); }
  void Quit() override { trace.push_back("quit"); }
  void ShowError(const std::string& text, const std::string&) override {
    errors.push_back(text);
    trace.push_back("error " + text);
  }
  void OpenDocument(const std::string& target, const std::string& params) override {
    trace.push_back("open " + target + params);
  }
  void Beep() override { trace.push_back("beep"); }
  void Notice(const std::string& text) override { trace.push_back("notice " + text); }
  bool PlayMusic(const std::string& path) override {
    trace.push_back("music " + Name(path));
    return true;
  }
  bool PlaySound(const std::string& path, SoundMode) override {
    trace.push_back("sound " + Name(path));
    return true;
  }

 private:
  std::string Name(const std::string& path) const {
    return path.rfind(folder, 0) == 0 ? path.substr(folder.size()) : path;
  }
};

class GameTest : public ::testing::Test {
 protected:
  // The game "kelvoria" in a scratch folder, with the built-in definitions
  // in memory (no file is read) and the typing pauses skipped.
  void SetUp() override {
    ASSERT_FALSE(dir.path().empty());
    g.SetProgramPath(dir / "kelvoria");
    g.s.defs = BuiltinDefs();
    g.typingPauses = false;
    rec.folder = dir.path();
    Services sv;
    sv.view = &rec;
    sv.desktop = &rec;
    sv.audio = &rec;
    g.Use(sv);
  }

  // Gives the game the command "trace=", with gTrace emptied.
  void UseTraceCommand() {
    gTrace.clear();
    g.dispatch.Register(kTraceCommands);
  }
  std::string Path(const std::string& name) const { return dir / name; }
  // Copies every file of a folder of the repository (relative to its root)
  // into the game folder.
  void CopyFiles(const std::string& folder) {
    const char* root = std::getenv("KV_SOURCE_DIR");
    const QString from =
        QString::fromStdString(std::string(root ? root : ".") + "/" + folder + "/");
    for (const QString& f : QDir(from).entryList(QDir::Files))
      QFile::copy(from + f, QString::fromStdString(Path(f.toStdString())));
  }
  // Writes script `name` (lines in UTF-8) into the game folder.
  void Script(const std::string& name, std::initializer_list<std::string> utf8) {
    testing::WriteScript(Path(name + ".scx"), std::vector<std::string>(utf8));
  }
  // One script line (UTF-8), outside any run: a failure throws.
  void Line(const std::string& utf8) { g.exec.ExecuteLine(Utf8ToCp1252(utf8)); }
  // Lines (UTF-8) run inside one player action, as a script's lines are.
  void RunLines(std::initializer_list<std::string> utf8) {
    const std::vector<std::string> lines(utf8);
    g.Act([&] {
      for (const std::string& l : lines) Line(l);
    });
  }
  // Writes the lines as script "t" and runs it as a player action.
  void Run(std::initializer_list<std::string> utf8) {
    Script("t", utf8);
    RunScript("t");
  }
  void RunScript(const std::string& name) {
    g.Act([this, name] { g.RunScript(name); });
  }
  // Every surface's picture at its control's size, filled
  // (screens/test_surfaces.h).
  void SizeSurfaces(QRgb fill) { testing::SizeSurfaces(g.d, fill); }

  testing::ScratchFolder dir;
  Game g;
  RecordingServices rec;
};

}  // namespace kv
