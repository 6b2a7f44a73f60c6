#include "world/text.h"

#include "world/game.h"

namespace kv {

void WriteText(Game& g, const std::string& text) { (void)g; (void)text; }
void Typewrite(Game& g, const std::string& text) { (void)g; (void)text; }
void DrawTextBox(Game&, std::string, std::string, std::string, std::string, int, int, int, int,
                 int, Surface) {}

void DisplayText(Call& c) { (void)c; }
void RegisterTextCommands(Dispatch& d) { (void)d; }

}  // namespace kv
