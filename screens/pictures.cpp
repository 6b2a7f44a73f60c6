#include "screens/pictures.h"

#include "world/game.h"

namespace kv {

void LoadPicture(Game& g, const std::string& name, Control& target) { (void)g; (void)name; (void)target; }
void ReadPng(const std::string& path, Canvas& bitmap) { (void)path; (void)bitmap; }
void DrawPicture(Game& g, const std::string& name, int x, int y, int w, int h, Control& surface) {
  (void)g; (void)name; (void)x; (void)y; (void)w; (void)h; (void)surface;
}
void DrawOverlay(Game& g) { (void)g; }
void GreyEffect(Game& g, int colour, int x, int y, int w, int h, int level, Control& surface) {
  (void)g; (void)colour; (void)x; (void)y; (void)w; (void)h; (void)level; (void)surface;
}
void RegisterPictureCommands(Dispatch& d) { (void)d; }

}  // namespace kv
