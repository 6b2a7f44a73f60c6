#include "engine/errors.h"

namespace kv {

void FailNotInteger(const std::string& text) {
  throw EngineError("'" + text + "' n\xE3o \xE9 um n\xFAmero inteiro v\xE1lido");
}

void FailIndex(long long index) {
  throw EngineError("\xCDndice fora da tabela (" + std::to_string(index) + ")");
}

void FailOpen(const std::string& path) {
  throw EngineError("N\xE3o foi poss\xEDvel abrir o arquivo \"" + path + "\"");
}

void FailColour(const std::string& text) {
  throw EngineError("'" + text + "' n\xE3o \xE9 uma cor v\xE1lida");
}

}  // namespace kv
