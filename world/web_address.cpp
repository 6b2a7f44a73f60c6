#include "world/web_address.h"

#include <cctype>
#include <string_view>

#include "engine/strings.h"
#include "world/game.h"

namespace kv {

bool IsWebAddress(const std::string& target) {
  auto startsWith = [&target](std::string_view scheme) {
    if (target.size() <= scheme.size()) return false;
    for (size_t i = 0; i < scheme.size(); ++i)
      if (std::tolower(static_cast<unsigned char>(target[i])) != scheme[i]) return false;
    return true;
  };
  return startsWith("http://") || startsWith("https://");
}

bool NamesWebAddress(const std::string& target) {
  return Contains(target, "http://") || Contains(target, "https://");
}

bool OpenWebAddress(Game& g, const std::string& target) {
  if (!IsWebAddress(target)) {
    g.DebugLog("Endere\xE7o n\xE3o aberto (s\xF3 http:// ou https://): " + target);
    return false;
  }
  g.desktop()->OpenDocument(target, "");
  return true;
}

}  // namespace kv
