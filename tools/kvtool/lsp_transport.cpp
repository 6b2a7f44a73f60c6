// The protocol's framing: headers up to a blank line, of which only
// Content-Length counts, then that many bytes of JSON.
#include <istream>
#include <ostream>

#include "tools/kvtool/lsp.h"

namespace kv::lsp {

std::optional<std::string> ReadMessage(std::istream& in) {
  long long length = -1;
  std::string header;
  while (std::getline(in, header)) {
    if (!header.empty() && header.back() == '\r') header.pop_back();
    if (header.empty()) {
      if (length < 0) return std::nullopt;
      std::string body(static_cast<size_t>(length), '\0');
      if (!in.read(body.data(), length)) return std::nullopt;
      return body;
    }
    const std::string name = "content-length:";
    std::string lower = header.substr(0, name.size());
    for (char& c : lower)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (lower == name) {
      try {
        length = std::stoll(header.substr(name.size()));
      } catch (const std::exception&) {
        return std::nullopt;
      }
      // A message the size of the memory is no message.
      if (length < 0 || length > (1LL << 30)) return std::nullopt;
    }
  }
  return std::nullopt;
}

void WriteMessage(std::ostream& out, const json& message) {
  // Invalid UTF-8 (an editor's broken text echoed back) is replaced, never thrown.
  const std::string body = message.dump(-1, ' ', false, json::error_handler_t::replace);
  out << "Content-Length: " << body.size() << "\r\n\r\n" << body;
  out.flush();
}

}  // namespace kv::lsp
