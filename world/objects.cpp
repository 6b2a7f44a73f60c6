#include "world/objects.h"

#include "world/game.h"

namespace kv {

int FindObject(const Game& g, const std::string& key) {
  for (size_t i = 0; i * 8 < g.s.objx.size(); ++i)
    if (g.s.objx[i * 8] == key) return static_cast<int>(i);
  return -1;
}
void LoadObjects(Game& g, const std::string& name) { (void)g; (void)name; }
void InsertObjectName(Lines& objs, const std::string& name) { objs.push_back(name); }
void RegisterObjectCommands(Dispatch& d) { (void)d; }

}  // namespace kv
