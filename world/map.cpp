#include "world/map.h"

#include "engine/linefile.h"
#include "world/game.h"

namespace kv {

void ToggleMapPage(Game& g) {
  // The map page comes with the map; until a game has one there is nothing
  // to show.
  (void)g;
}

namespace {
bool IsPlainName(const std::string& name) {
  return name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
         name.find(':') == std::string::npos && name != "." && name != ".." &&
         name.find("..") == std::string::npos;
}
}  // namespace

void ResetMap(Game& g, const std::string& file) {
  // Only a file of the game folder itself may be deleted.
  if (file.empty() || !IsPlainName(file)) return;
  if (g.GameFileExists(file)) RemoveFile(g.GameFile(file));
}

}  // namespace kv
