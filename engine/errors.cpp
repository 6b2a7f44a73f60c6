/*
 * Builds the texts of engine failures. NameArgument and ErrorPlace record where a failure came
 * from, and each Fail function throws an EngineError whose message wraps the offending text, index
 * or path.
 */
#include "engine/errors.h"

namespace kv {

void NameArgument(EngineError& e, int index, const std::string& word) {
  if (e.argument.empty()) e.argument = "argument " + std::to_string(index) + " of " + word;
}

std::string ErrorPlace(const std::string& script, int line, const std::string& text,
                       const std::string& argument) {
  std::string place = script + ":" + std::to_string(line) + ": " + text;
  if (!argument.empty()) place += " (" + argument + ")";
  return place;
}

void FailNotInteger(const std::string& text) {
  throw EngineError("'" + text + "' n\xE3o \xE9 um n\xFAmero inteiro v\xE1lido");
}

void FailNotNumber(const std::string& text) {
  throw EngineError("'" + text + "' n\xE3o \xE9 um n\xFAmero v\xE1lido");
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
