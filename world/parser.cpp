#include "world/parser.h"

#include "world/game.h"

namespace kv {

std::string UpperCaseAccented(const std::string& text) { return text; }
void SubmitCommand(Game& g) { (void)g; }
void InputKeyDown(Game& g) { (void)g; }
void InputKeyUp(Game& g, Key key) { (void)g; (void)key; }

}  // namespace kv
