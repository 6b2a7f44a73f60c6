/*
 * Fills and empties the game's shared hotspot table. AddHotspot copies its arguments into a fresh
 * entry, and the table puts it in the range's next slot and returns that slot number, which wraps
 * back to the range's first slot once the range is full.
 */
#include "screens/hotspots.h"

#include "world/game.h"

namespace kv {

void ClearHotspots(Game& g) { g.hot.Clear(); }
int AddHotspot(Game& g, HotRange range, const std::string& picture, const std::string& target,
               int left, int top, int width, int height, int cursor, const std::string& pressed,
               const std::string& sound) {
  Hotspot h;
  h.picture = picture; h.target = target; h.left = left; h.top = top; h.width = width;
  h.height = height; h.cursor = cursor; h.pressed = pressed; h.sound = sound;
  // The table switches the entry on and advances that range's counter, so a later hotspot can
  // overwrite this slot after a wrap.
  return g.hot.Add(range, h);
}
void MouseMove(Game& g, HotSurface s, int x, int y) { (void)g; (void)s; (void)x; (void)y; }
void MousePress(Game& g, HotSurface s, int x, int y) { (void)g; (void)s; (void)x; (void)y; }
void MouseRelease(Game& g, HotSurface s, int x, int y) { (void)g; (void)s; (void)x; (void)y; }
bool MouseWheel(Game& g, int x, int y, int delta) { (void)g; (void)x; (void)y; (void)delta; return false; }
void RegisterHotspotCommands(Dispatch& d) { (void)d; }

}  // namespace kv
