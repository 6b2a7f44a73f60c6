/*
 * Turns an HttpAnswer into the Windows-1252 Portuguese sentence a player reads. An empty failure
 * means a whole answer came, so only a non-success status is reported. Each known fail:: word has
 * its own sentence, and any other word, kOther included, gets the general one.
 */
#include "online/http.h"

namespace kv {

std::string FailureText(const HttpAnswer& a) {
  if (a.failure.empty()) {
    if (a.ok) return {};
    return "o servidor respondeu com o c\xF3"
           "digo " +
           std::to_string(a.status);
  }
  const std::string& f = a.failure;
  if (f == fail::kRefused) return "o servidor recusou a conex\xE3o";
  if (f == fail::kTimeout) return "o servidor n\xE3o respondeu a tempo";
  if (f == fail::kTooLarge) return "a resposta do servidor \xE9 grande demais";
  if (f == fail::kBadName) return "o nome do arquivo n\xE3o \xE9 aceito";
  if (f == fail::kOffline) return "o servidor n\xE3o est\xE1 ao alcance";
  return "a conex\xE3o com o servidor falhou";
}

}  // namespace kv
