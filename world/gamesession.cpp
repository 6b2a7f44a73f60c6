#include "world/gamesession.h"

#include "world/game.h"

namespace kv {

void FormCreate(Game& g, const std::string& programFile) {
  g.SetProgramPath(programFile);
  g.LoadStartupDefs();
}
void TelAberDblClick(Game& g) { (void)g; }
void LoadGame(Game& g, const std::string& name) { (void)g; (void)name; }
void FormDestroy(Game& g) { (void)g; }

}  // namespace kv
