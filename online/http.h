#pragma once
// What the game asks of the network: plain HTTP GET requests to the content
// server. The engine and its tests see only this interface; the libcurl
// client implements it. The default answers every request as offline.
#include <string>

namespace kv {

struct HttpRequest {
  std::string url;
  bool prepared = false;  // the request headers of every file transfer
  int connectMs = 0;      // 0: the client's own limit
  int readMs = 0;         // no data for this long ends the transfer; 0: none
};

struct HttpAnswer {
  bool ok = false;      // a whole answer with a success status
  int status = 0;       // the HTTP status, 0 when no answer came
  std::string body;     // the bytes of the answer (decoded when compressed)
  std::string failure;  // why no whole answer came: "refused", "timeout", ...
};

class Http {
 public:
  virtual ~Http() = default;
  virtual HttpAnswer Get(const HttpRequest& request) {
    (void)request;
    HttpAnswer a;
    a.failure = "offline";
    return a;
  }
};

}  // namespace kv
