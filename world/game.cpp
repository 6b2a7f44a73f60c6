#include "world/game.h"

#include <fstream>

#include "engine/linefile.h"
#include "world/links.h"
#include "world/map.h"
#include "world/objects.h"
#include "world/pictures.h"
#include "world/screen_modes.h"
#include "world/sound.h"
#include "world/text.h"
#include "world/webpage.h"
#include "world/window_keys.h"

namespace kv {

namespace {
// The do-nothing services of a game that has not been given its own.
View gNoView;
Desktop gNoDesktop;
Audio gNoAudio;
Timers gNoTimers;
Http gNoHttp;
Speech gNoSpeech;
}  // namespace

Game::Game()
    : view_(&gNoView),
      desktop_(&gNoDesktop),
      audio_(&gNoAudio),
      timers_(&gNoTimers),
      http_(&gNoHttp),
      speech_(&gNoSpeech) {
  RegisterWorldCommands(dispatch);
  // The program's own keys, a table per topic.
  RegisterSpeechKeys(keys);
  RegisterWindowKeys(keys);
  RegisterUndoKeys(keys);
  RegisterHistoryKeys(keys);
}

void RegisterWorldCommands(Dispatch& d) {
  // Each part of the world adds its table of command words; a word of the
  // engine's that the world does more with says so in its row ("reset").
  RegisterObjectCommands(d);
  RegisterTextCommands(d);
  RegisterScreenModeCommands(d);
  RegisterLayoutCommands(d);
  RegisterPictureCommands(d);
  RegisterLinkCommands(d);
  RegisterMapCommands(d);
  RegisterRainCommands(d);
  RegisterSoundCommands(d);
  RegisterOnlineCommands(d);
}

const Dispatch& GameCommands() {
  static const Dispatch words = [] {
    Dispatch d;
    RegisterEngineCommands(d);
    RegisterWorldCommands(d);
    return d;
  }();
  return words;
}

Game::~Game() = default;

void Game::Use(const Services& sv) {
  view_ = sv.view ? sv.view : &gNoView;
  desktop_ = sv.desktop ? sv.desktop : &gNoDesktop;
  audio_ = sv.audio ? sv.audio : &gNoAudio;
  timers_ = sv.timers ? sv.timers : &gNoTimers;
  http_ = sv.http ? sv.http : &gNoHttp;
  speech_ = sv.speech ? sv.speech : &gNoSpeech;
}

void Game::ReportError(const std::string& text, const std::string& where) {
  Engine::ReportError(text, where);
  if (!where.empty()) DebugLog(where);
  desktop_->ShowError(text, where);
}

void Game::DebugLog(const std::string& line) {
  debugLines.push_back(line);
  if (s.programFolder.empty()) return;
  // Plain writes, not the synced saves of the game's state: the log must
  // never make the game wait for the disk, nor stop it; the lines stay in
  // memory. The line is added to the end of the file when the file holds
  // the lines before it; otherwise (the first line of the program's run, a
  // list emptied or a file gone) the file is written whole.
  const std::string path = s.ProgramPath("debug.txt");
  if (path == debugFile_ && debugLinesInFile_ + 1 == debugLines.size()) {
    std::ofstream out(path, std::ios::binary | std::ios::app | std::ios::ate);
    if (out && out.tellp() > 0) {
      out << line << "\r\n";
      ++debugLinesInFile_;
      return;
    }
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  for (const std::string& l : debugLines) out << l << "\r\n";
  debugFile_ = path;
  debugLinesInFile_ = debugLines.size();
}

void Game::DeliverPendingEvents() {
  view_->Sync();
  view_->ProcessEvents();
}

bool Game::StartRun(const std::string& name) {
  LoadLaterPictures(*this);
  // The donation page takes the place of a script of this name.
  if (name == "pagpix") {
    d.Abok1.activePage = kPagePix;
    view_->Sync();
    return false;
  }
  d.Abok0.activePage = kPageDefault;
  StopRain(*this);
  ClearHotspots(*this);
  d.Tela.cursor = 0;
  s.clickAnywhereScript.clear();
  LeaveHotspotFocus(*this);
  TakeUndoStep(*this);
  NoteRunStart(*this, name);
  return true;
}

void Game::PrepareScreens() {
  kv::PrepareScreens(*this);
  NoteAreasRewritten(*this);
}

void Game::FinishRunScreens() {
  DrawOverlay(*this);
  if (s.mode == ScreenMode::Picture) ShowPictureScreen(*this);
  ShowCommandPanel(*this);
}

void Game::FinishRunAfterSave() {
  DeliverPendingEvents();
  const ScreenMode mode = s.mode;
  if ((mode == ScreenMode::FullText || mode == ScreenMode::Picture) && d.Shown(d.Input))
    d.focus = "Input";
  if (d.Abok1.activePage == kPageMapa) RestoreMapView(*this);
  if (mode == ScreenMode::Canvas) ShowCanvas(*this);
  if (mode == ScreenMode::WebPage && !web.lines.empty()) {
    FinishPage(*this);
    NotePageShown(*this);
  }
  view_->Sync();
}

void Game::WriteText(const std::string& text) { kv::WriteText(*this, text); }

std::string_view Game::ControlCodeText(char code) const {
  if (s.mode == ScreenMode::WebPage)
    if (const char* page = PageControlCode(code)) return page;
  return Engine::ControlCodeText(code);
}

void Game::FetchFile(const std::string& name) { kv::FetchFile(*this, name); }

void Game::ActionDone() { SayNewText(*this); }

void Game::AddFilesOfSave(std::vector<SaveFile>& set) {
  AddMapWrites(*this, set);
  undo.ring.BeforeSave(set);
}

void Game::FilesOfSaveDone(bool written) {
  undo.ring.AfterSave(written);
  if (written) map.runWrites.clear();
}

}  // namespace kv
