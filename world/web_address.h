#pragma once
// The one rule for what a game may hand to the desktop's default handler:
// a web address, "http://" or "https://" from its first letter. Hotspot
// targets, page links and the opening screen's addresses all come through
// here; anything else (a local file, another scheme, a text that merely
// contains "http://") is not opened and leaves one line in the debug log.
#include <string>

namespace kv {

class Game;

// "http://" or "https://" at the start, the scheme in any case, as a
// browser reads it.
bool IsWebAddress(const std::string& target);
// "http://" or "https://" anywhere: a target meant for the desktop rather
// than a script, whether or not it is a web address.
bool NamesWebAddress(const std::string& target);
// Opens a web address with the desktop; refuses anything else. True when
// it was handed over.
bool OpenWebAddress(Game& g, const std::string& target);

}  // namespace kv
