#include "engine/session.h"

namespace kv {

const std::array<const char*, kDirections> kDirectionNames = {"norte",  "sul",  "leste", "oeste",
                                                              "entrar", "sair", "subir", "descer"};

int DirectionIndex(const std::string& name) {
  for (int i = 0; i < kDirections; ++i)
    if (name == kDirectionNames[i]) return i;
  return -1;
}

const std::string& GameSession::Def(int n) const {
  static const std::string kEmpty;
  // A read beyond the end of the table gives empty text.
  return n >= 0 && n < static_cast<int>(defs.size()) ? defs[n] : kEmpty;
}

int GameSession::DefInt(int n) const { return ParseInt(Def(n)); }

}  // namespace kv
