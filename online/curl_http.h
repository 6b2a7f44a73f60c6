#pragma once
// The HTTP client of the program, on libcurl. One client serves the whole
// run: it keeps the server's cookies and its open connection between
// requests.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "online/http.h"

namespace kv {

class CurlHttp : public Http {
 public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;
  struct Options {
    // An answer larger than this is cut off and fails, so a broken or
    // hostile server cannot fill the memory and then the disk.
    int64_t maxBytes = int64_t{64} << 20;
    // After the server could not be reached, requests fail at once for this
    // long: a player whose network is down must not wait for every file.
    int offlineHoldMs = 30000;
    Clock clock;  // the steady clock unless a test gives its own
  };

  CurlHttp();
  explicit CurlHttp(Options options);
  ~CurlHttp() override;
  CurlHttp(const CurlHttp&) = delete;
  CurlHttp& operator=(const CurlHttp&) = delete;

  void SetAnswerLimit(int64_t bytes) override;

  // The User-Agent of requests made without the prepared headers.
  static const char* OwnUserAgent();

 protected:
  HttpAnswer Send(const HttpRequest& request) override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace kv

// The entry of the network module (the program loads libcurl and its TLS
// from there when it first needs them): a new CurlHttp with the default
// options, owned by the caller.
extern "C" kv::Http* kvMakeCurlHttp();
