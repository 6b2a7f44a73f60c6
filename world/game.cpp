#include "world/game.h"

#include <fstream>

#include "engine/linefile.h"
#include "screens/hotspots.h"
#include "screens/layout.h"
#include "screens/pictures.h"
#include "world/objects.h"
#include "world/text.h"

namespace kv {

Game::Game() {
  RegisterObjectCommands(dispatch);
  RegisterTextCommands(dispatch);
  RegisterLayoutCommands(dispatch);
  RegisterPictureCommands(dispatch);
  RegisterHotspotCommands(dispatch);
}

Game::~Game() = default;

void Game::ReportError(const std::string& text) {
  if (onError) onError(text);
  else Engine::ReportError(text);
}

void Game::DebugLog(const std::string& line) {
  debugLines.push_back(line);
  if (s.programFolder.empty()) return;
  // A plain rewrite, not the synced save of the game's state: the log is
  // written a dozen times during start-up and must not make it wait for the
  // disk. It must never stop the game either; the lines stay in memory.
  std::ofstream out(s.ProgramPath("debug.txt"), std::ios::binary | std::ios::trunc);
  for (const std::string& l : debugLines) out << l << "\r\n";
}

void Game::DeliverPendingEvents() {
  view_->Sync();
  view_->ProcessEvents();
}

void Game::StartRunScreens() {
  d.Abok0.activePage = kPageDefault;
  ClearHotspots(*this);
  d.Tela.cursor = 0;
}

void Game::PrepareScreens() { kv::PrepareScreens(*this); }

void Game::FinishRunScreens() {
  DrawOverlay(*this);
  if (s.mode == "1") ShowPictureScreen(*this);
  ShowCommandPanel(*this);
}

void Game::FinishRunAfterSave() {
  DeliverPendingEvents();
  if ((s.mode == "0" || s.mode == "1") && d.Shown(d.Input)) d.focus = "Input";
  if (s.mode == "3") ShowCanvas(*this);
  view_->Sync();
}

void Game::WriteText(const std::string& text) { kv::WriteText(*this, text); }

void Game::ResetObjects(const std::string& name) { LoadObjects(*this, name); }

void Game::ShowScreenModePage() { ShowModePage(*this); }

void Game::ClearScreens() { ClearAllScreens(*this); }

void Game::ShowDonationPage() {
  d.Abok1.activePage = kPagePix;
  view_->Sync();
}

}  // namespace kv
