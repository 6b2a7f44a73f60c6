#pragma once
// What the game asks of the network: plain HTTP GET requests to the content
// server. The engine and its tests see only this interface; the libcurl
// client (online/curl_http.h) implements it. The default answers every
// request as offline, so a game without a network plays from its files.
#include <cstdint>
#include <string>
#include <vector>

namespace kv {

// Why no whole answer came. The headless player prints these words.
namespace fail {
inline constexpr const char* kRefused = "refused";  // nothing listens at the address
inline constexpr const char* kTimeout = "timeout";  // connect limit, or no data for the read limit
inline constexpr const char* kTooLarge = "too-large";  // the answer grew past the size limit
inline constexpr const char* kBadName = "bad-name";    // a file name refused before any request
inline constexpr const char* kOffline = "offline";  // skipped: the server was unreachable just now
inline constexpr const char* kOther =
    "other";  // anything else (name lookup, broken connection, ...)
}  // namespace fail

struct HttpRequest {
  std::string url;
  // The browser-like request headers of every file transfer; without them
  // the request carries only the client's own Accept and User-Agent.
  bool prepared = false;
  int connectMs = 5000;  // limit for reaching the server
  int readMs = 5000;     // no data for this long ends the transfer
};

struct HttpAnswer {
  bool ok = false;      // a whole answer with a success (2xx) status
  int status = 0;       // the HTTP status of any answer the server gave, 0 when none
  std::string body;     // the bytes of a whole answer (decoded when compressed)
  std::string failure;  // one of fail::..., empty when a whole answer came
};

// What the player reads when a request brought no usable answer: the
// status the server gave, or why no answer came (Windows-1252).
std::string FailureText(const HttpAnswer& answer);

// One request and what came of it, for the request log.
struct HttpExchange {
  std::string url;
  int status = 0;
  std::string failure;
};

class Http {
 public:
  virtual ~Http() = default;

  // GET the address; the body is the text or the bytes of the answer.
  HttpAnswer Get(const HttpRequest& request) {
    HttpAnswer a = Send(request);
    Note(request.url, a);
    return a;
  }

  // A request refused before it was sent (a bad file name) still shows in
  // the log, so a transcript tells why a file was not fetched.
  HttpAnswer Refuse(const std::string& url, const char* why) {
    HttpAnswer a;
    a.failure = why;
    Note(url, a);
    return a;
  }

  // The largest answer taken; a larger one is cut off and fails.
  virtual void SetAnswerLimit(int64_t bytes) { (void)bytes; }

  // The log of requests is off unless asked for: a long game would
  // otherwise keep every request it ever made.
  void KeepLog(bool on) {
    keepLog_ = on;
    if (!on) log_.clear();
  }
  // The requests since the last call, in order.
  std::vector<HttpExchange> TakeLog() {
    std::vector<HttpExchange> out;
    out.swap(log_);
    return out;
  }

 protected:
  virtual HttpAnswer Send(const HttpRequest& request) {
    (void)request;
    HttpAnswer a;
    a.failure = fail::kOffline;
    return a;
  }

 private:
  void Note(const std::string& url, const HttpAnswer& a) {
    if (keepLog_) log_.push_back({url, a.status, a.failure});
  }
  bool keepLog_ = false;
  std::vector<HttpExchange> log_;
};

}  // namespace kv
