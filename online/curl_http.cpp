/*
 * Sends one GET at a time through a single libcurl easy handle run by a multi handle, so the same
 * connection and in-memory cookies serve every request of the client. Send resets the easy handle
 * and points its body, header and pre-request callbacks at a Transfer on its own stack. It then
 * polls the multi handle until the transfer ends or the answer has been silent for the request's
 * read limit. The outcome is mapped to a failure name, and a failure that shows the server could
 * not be reached sets Impl's unreachable mark; later calls then fail at once with kOffline until
 * offlineHoldMs has passed on the options clock.
 */
#include "online/curl_http.h"

#include <curl/curl.h>

#include <algorithm>

namespace kv {

namespace {

using Steady = std::chrono::steady_clock;

// The request headers of every file transfer, as a browser would send them.
// Accept-Encoding is set through libcurl so that it also decodes the answer.
constexpr const char* kPreparedHeaders[] = {
    "Accept: text/html, */*",
    "Accept-Charset: utf-8",
    "Content-Type: application/json;odata=light;charset=utf-8;",
    "Connection: keep-alive",
    "Accept-Language: pt-BR,pt;q=0.8,en-US;q=0.6,en;q=0.4",
    "Cache-Control: no-cache",
};
constexpr const char* kPreparedUserAgent =
    "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) "
    "Chrome/58.0.3029.96 Safari/537.36";
constexpr const char* kPreparedEncodings = "gzip, deflate";

// What one transfer has received so far; the callbacks fill it.
struct Transfer {
  // The bytes received; they go into the answer only when no failure is set.
  std::string body;
  // Copied from the options for each transfer; OnBody refuses the chunk that would carry the body
  // past it.
  int64_t maxBytes = 0;
  // Set when OnBody stopped the transfer, so the generic write error that follows is reported as
  // kTooLarge.
  bool tooLarge = false;
  // Set by OnConnected; before that the connect limit governs and Send skips its read-silence
  // check.
  bool connected = false;
  // Refreshed by the connection, every header line and every body chunk; Send measures silence
  // from here with the real steady clock.
  Steady::time_point lastData;
};

// Returning fewer bytes than given makes libcurl abort with a write error. With maxBytes 1048576
// and 1040000 bytes held, a 16384-byte chunk would reach 1056384, so it is dropped whole and none
// of it is appended.
size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const size_t n = size * count;
  t->lastData = Steady::now();
  if (static_cast<int64_t>(t->body.size() + n) > t->maxBytes) {
    t->tooLarge = true;
    return 0;  // ends the transfer with a write error
  }
  t->body.append(data, n);
  return n;
}

// Header lines count as data, so a slowly arriving header block keeps the read limit from firing;
// returning the full size lets libcurl go on.
size_t OnHeader(char*, size_t size, size_t count, void* user) {
  static_cast<Transfer*>(user)->lastData = Steady::now();
  return size * count;
}

// Called once the connection stands, before the request goes out: from here
// the read limit counts instead of the connect limit.
int OnConnected(void* user, char*, char*, int, int) {
  auto* t = static_cast<Transfer*>(user);
  t->connected = true;
  t->lastData = Steady::now();
  return CURL_PREREQFUNC_OK;
}

// Frees the list on every return from Send, once the list has been built.
struct HeaderList {
  curl_slist* list = nullptr;
  ~HeaderList() { curl_slist_free_all(list); }
  void Add(const char* h) { list = curl_slist_append(list, h); }
};

struct GlobalInit {
  GlobalInit() { curl_global_init(CURL_GLOBAL_DEFAULT); }
};

}  // namespace

struct CurlHttp::Impl {
  Options options;
  CURL* easy = nullptr;
  CURLM* multi = nullptr;
  bool unreachable = false;
  Steady::time_point unreachableAt;

  // Only the offline hold reads this clock, so a test can move time past offlineHoldMs without
  // waiting.
  Steady::time_point Now() const { return options.clock ? options.clock() : Steady::now(); }
};

CurlHttp::CurlHttp() : CurlHttp(Options{}) {}

CurlHttp::CurlHttp(Options options) : impl_(std::make_unique<Impl>()) {
  // The function-local static runs curl_global_init once for the process, before the first handles
  // are made.
  static GlobalInit init;
  impl_->options = std::move(options);
  // Either handle may be null; Send then answers kOther without touching the network.
  impl_->easy = curl_easy_init();
  impl_->multi = curl_multi_init();
}

CurlHttp::~CurlHttp() {
  if (impl_->easy) curl_easy_cleanup(impl_->easy);
  if (impl_->multi) curl_multi_cleanup(impl_->multi);
}

const char* CurlHttp::OwnUserAgent() { return "kelvoria"; }

// Zero or a negative value keeps the current limit; a new one applies from the next Send, both in
// OnBody and as libcurl's file-size limit.
void CurlHttp::SetAnswerLimit(int64_t bytes) {
  if (bytes > 0) impl_->options.maxBytes = bytes;
}

HttpAnswer CurlHttp::Send(const HttpRequest& request) {
  Impl& m = *impl_;
  HttpAnswer answer;
  // With the default 30000 ms hold, after a failure at time T a request at T+29 s fails as
  // kOffline, and one at T+30 s tries the network again.
  if (m.unreachable &&
      m.Now() - m.unreachableAt < std::chrono::milliseconds(m.options.offlineHoldMs)) {
    answer.failure = fail::kOffline;
    return answer;
  }
  if (!m.easy || !m.multi) {
    answer.failure = fail::kOther;
    return answer;
  }

  CURL* e = m.easy;
  // A reset keeps the open connection and the cookies of the run.
  curl_easy_reset(e);
  Transfer t;
  t.maxBytes = m.options.maxBytes;
  HeaderList headers;
  curl_easy_setopt(e, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(e, CURLOPT_COOKIEFILE, "");  // cookies in memory only
  // libcurl reads 0 as its own default, so the floor is 1 ms.
  curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(std::max(1, request.connectMs)));
  // Lets libcurl stop early when the server announces a size above the limit; that ends as
  // CURLE_FILESIZE_EXCEEDED.
  curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(m.options.maxBytes));
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, OnBody);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
  curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, OnHeader);
  curl_easy_setopt(e, CURLOPT_HEADERDATA, &t);
  curl_easy_setopt(e, CURLOPT_PREREQFUNCTION, OnConnected);
  curl_easy_setopt(e, CURLOPT_PREREQDATA, &t);
  if (request.prepared) {
    for (const char* h : kPreparedHeaders) headers.Add(h);
    curl_easy_setopt(e, CURLOPT_USERAGENT, kPreparedUserAgent);
    curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, kPreparedEncodings);
  } else {
    headers.Add("Accept: text/html, */*");
    curl_easy_setopt(e, CURLOPT_USERAGENT, OwnUserAgent());
  }
  curl_easy_setopt(e, CURLOPT_HTTPHEADER, headers.list);

  // The multi loop lets the read limit count in milliseconds of silence,
  // whatever part of the answer (status line, headers, body) is awaited.
  const auto readLimit = std::chrono::milliseconds(std::max(1, request.readMs));
  // The handle is removed again after the loop on every outcome, so the next Send can add it anew.
  curl_multi_add_handle(m.multi, e);
  bool readTimedOut = false;
  bool multiFailed = false;
  int running = 1;
  while (true) {
    if (curl_multi_perform(m.multi, &running) != CURLM_OK) {
      multiFailed = true;
      break;
    }
    if (!running) break;
    int waitMs = 100;
    if (t.connected) {
      const auto silent = Steady::now() - t.lastData;
      if (silent >= readLimit) {
        readTimedOut = true;
        break;
      }
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(readLimit - silent);
      // The wait ends just after the limit would be reached, at most 100 ms. With readMs 5000 and
      // 4950 ms of silence, left is 50 and poll waits 51 ms; with 300 ms of silence, 4701 is
      // clamped to 100.
      waitMs = static_cast<int>(std::clamp<int64_t>(left.count() + 1, 1, 100));
    }
    curl_multi_poll(m.multi, nullptr, 0, waitMs, nullptr);
  }
  CURLcode result = CURLE_OK;
  bool haveResult = false;
  int queued = 0;
  // Drains every queued message; only the DONE message of this easy handle gives the result.
  while (CURLMsg* msg = curl_multi_info_read(m.multi, &queued)) {
    if (msg->msg == CURLMSG_DONE && msg->easy_handle == e) {
      result = msg->data.result;
      haveResult = true;
    }
  }
  curl_multi_remove_handle(m.multi, e);

  long status = 0;
  curl_easy_getinfo(e, CURLINFO_RESPONSE_CODE, &status);
  answer.status = static_cast<int>(status);
  bool cannotReach = false;
  // The loop's own read timeout wins over whatever libcurl reported.
  if (readTimedOut) {
    answer.failure = fail::kTimeout;
  } else if (multiFailed || !haveResult) {
    answer.failure = fail::kOther;
  } else {
    switch (result) {
      case CURLE_OK:
        break;
      case CURLE_COULDNT_CONNECT:
        answer.failure = fail::kRefused;
        cannotReach = true;
        break;
      case CURLE_OPERATION_TIMEDOUT:
        answer.failure = fail::kTimeout;
        // A libcurl timeout before the connection stood means the server was not reached; after
        // it, the server was reached.
        cannotReach = !t.connected;
        break;
      case CURLE_COULDNT_RESOLVE_HOST:
        // A dead network often shows first as a name that cannot be looked up.
        answer.failure = fail::kOther;
        cannotReach = true;
        break;
      case CURLE_FILESIZE_EXCEEDED:
        answer.failure = fail::kTooLarge;
        break;
      default:
        answer.failure = t.tooLarge ? fail::kTooLarge : fail::kOther;
        break;
    }
  }
  // Any connected transfer clears the mark; a failure before connecting that is not a reach
  // failure leaves it as it was.
  if (cannotReach) {
    m.unreachable = true;
    m.unreachableAt = m.Now();
  } else if (t.connected) {
    m.unreachable = false;
  }
  if (answer.failure.empty()) {
    // ok rests on the status alone: a 404 or 500 keeps its status and body with no failure set but
    // ok false.
    answer.ok = status >= 200 && status < 300;
    answer.body = std::move(t.body);
  }
  return answer;
}

}  // namespace kv

// Returns an owning raw pointer with C linkage, so the function can be looked up by its plain
// name.
kv::Http* kvMakeCurlHttp() { return new kv::CurlHttp(); }
