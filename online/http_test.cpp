// The HTTP client against a real server on loopback: the headers it sends,
// what counts as an answer, compressed answers, cookies, and servers that
// misbehave. Every request must end within its limits.
#include <zlib.h>

#include <gtest/gtest.h>
#include <QElapsedTimer>

#include "online/curl_http.h"
#include "online/test_http_server.h"

namespace kv {
namespace {

using testing::ClosedPort;
using testing::TestHttpServer;
using Conn = TestHttpServer::Connection;
using Req = TestHttpServer::Request;

// Uses limitMs for both the connect and the read limit, so passing 300 makes a silent server fail
// fast. prepared defaults to true, so a case sends the browser-like headers unless it asks
// otherwise.
HttpRequest Request(const std::string& url, int limitMs = 5000, bool prepared = true) {
  HttpRequest r;
  r.url = url;
  r.prepared = prepared;
  r.connectMs = limitMs;
  r.readMs = limitMs;
  return r;
}

// Compresses the whole text in a single deflate call with Z_FINISH, giving the body a server sends
// with Content-Encoding gzip or deflate.
std::string Compress(const std::string& text, bool gzip) {
  z_stream z{};
  // 15 + 16: a gzip wrapper; 15: the zlib wrapper HTTP calls "deflate".
  deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, gzip ? 15 + 16 : 15, 9, Z_DEFAULT_STRATEGY);
  // deflateBound is taken after deflateInit2, so it covers the chosen wrapper; with the extra 32
  // bytes one Z_FINISH call can end the stream, and resize then trims the buffer to total_out.
  std::string out(deflateBound(&z, text.size()) + 32, '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  z.avail_in = static_cast<uInt>(text.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

// One server sees two requests, the first prepared and the second not, and the test then compares
// the headers each one carried.
TEST(CurlHttp, SendsTheBrowserHeadersOnlyOnPreparedRequests) {
  TestHttpServer server([](const Req&, Conn& c) { c.Send(TestHttpServer::Answer(200, "ok")); });
  CurlHttp http;
  ASSERT_TRUE(http.Get(Request(server.base() + "kvr2023/kvr/a.scx")).ok);
  ASSERT_TRUE(http.Get(Request(server.base() + "kvr2023/ONlstarq.php", 5000, false)).ok);
  const auto seen = server.requests();
  ASSERT_EQ(seen.size(), 2u);

  const Req& prepared = seen[0];
  EXPECT_EQ(prepared.method, "GET");
  EXPECT_EQ(prepared.path, "/kvr2023/kvr/a.scx");
  const std::map<std::string, std::string> expected = {
      {"accept", "text/html, */*"},
      {"accept-charset", "utf-8"},
      {"content-type", "application/json;odata=light;charset=utf-8;"},
      {"connection", "keep-alive"},
      {"user-agent",
       "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) "
       "Chrome/58.0.3029.96 Safari/537.36"},
      {"accept-encoding", "gzip, deflate"},
      {"accept-language", "pt-BR,pt;q=0.8,en-US;q=0.6,en;q=0.4"},
      {"cache-control", "no-cache"},
  };
  for (const auto& [name, value] : expected) {
    // The whole head is printed on failure, so a missing header can be seen among the others.
    ASSERT_TRUE(prepared.headers.count(name)) << name << "\n" << prepared.head;
    EXPECT_EQ(prepared.headers.at(name), value) << name;
  }

  // Without the prepared headers: the client's own Accept and User-Agent.
  const Req& plain = seen[1];
  EXPECT_EQ(plain.path, "/kvr2023/ONlstarq.php");
  EXPECT_EQ(plain.headers.at("accept"), "text/html, */*");
  EXPECT_EQ(plain.headers.at("user-agent"), CurlHttp::OwnUserAgent());
  // A cookie would be unexpected here too, because this server never sets one.
  for (const char* absent : {"accept-encoding", "accept-language", "accept-charset", "content-type",
                             "cache-control", "cookie"})
    EXPECT_FALSE(plain.headers.count(absent)) << absent << "\n" << plain.head;
}

TEST(CurlHttp, OnlyASuccessStatusIsAnAnswerAndRedirectsAreNotFollowed) {
  TestHttpServer server([](const Req& r, Conn& c) {
    if (r.path == "/ok")
      c.Send(TestHttpServer::Answer(200, std::string("um\r\ndois\0tr\xEAs", 13)));
    else if (r.path == "/empty")
      c.Send(TestHttpServer::Answer(200, ""));
    else if (r.path == "/moved")
      c.Send(TestHttpServer::Answer(302, "", "Location: /ok\r\n"));
    else if (r.path == "/broken")
      c.Send(TestHttpServer::Answer(500, "erro"));
    else
      c.Send(TestHttpServer::Answer(404, "nada"));
  });
  CurlHttp http;
  struct Case {
    const char* path;
    bool ok;
    int status;
    std::string body;
  } cases[] = {
      {"ok", true, 200, std::string("um\r\ndois\0tr\xEAs", 13)},
      {"empty", true, 200, ""},
      {"moved", false, 302, ""},
      {"missing", false, 404, "nada"},
      {"broken", false, 500, "erro"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const HttpAnswer a = http.Get(Request(server.base() + c.path));
    EXPECT_EQ(a.ok, c.ok);
    EXPECT_EQ(a.status, c.status);
    EXPECT_EQ(a.body, c.body);
    // The 302, 404 and 500 cases also leave failure empty: a status line with a body counts as a
    // whole answer, and only ok tells success.
    EXPECT_EQ(a.failure, "");  // a whole answer came, whatever its status
  }
  // The redirect's target was never asked for.
  int asked = 0;
  // The ok case asked for /ok once. If the 302 were followed, the count would be 2.
  for (const Req& r : server.requests()) asked += r.path == "/ok";
  EXPECT_EQ(asked, 1);
}

TEST(CurlHttp, CompressedAnswersAreDecoded) {
  // 20000 identical bytes shrink to very little, and both encodings must decode to exactly this
  // text.
  const std::string text(20000, 'k');
  TestHttpServer server([&](const Req& r, Conn& c) {
    const bool gzip = r.path == "/gzip";
    c.Send(TestHttpServer::Answer(
        200, Compress(text, gzip),
        gzip ? "Content-Encoding: gzip\r\n" : "Content-Encoding: deflate\r\n"));
  });
  CurlHttp http;
  for (const char* path : {"gzip", "deflate"}) {
    const HttpAnswer a = http.Get(Request(server.base() + path));
    EXPECT_TRUE(a.ok) << path;
    EXPECT_EQ(a.body, text) << path;
  }
}

TEST(CurlHttp, KeepsTheServersCookiesForTheRun) {
  TestHttpServer server([](const Req& r, Conn& c) {
    // Only /login sets the cookie, so the first request carries none, and the later ones show the
    // client kept it.
    const std::string extra = r.path == "/login" ? "Set-Cookie: sessao=abc123; Path=/\r\n" : "";
    c.Send(TestHttpServer::Answer(200, "x", extra));
  });
  {
    CurlHttp http;
    http.Get(Request(server.base() + "login"));
    http.Get(Request(server.base() + "a"));
    http.Get(Request(server.base() + "b", 5000, false));
  }
  // A new CurlHttp stands for a new run, so its request must arrive without the cookie the first
  // client stored.
  CurlHttp nextRun;
  nextRun.Get(Request(server.base() + "c"));
  const auto seen = server.requests();
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_FALSE(seen[0].headers.count("cookie"));
  EXPECT_EQ(seen[1].headers.count("cookie") ? seen[1].headers.at("cookie") : "", "sessao=abc123");
  EXPECT_EQ(seen[2].headers.count("cookie") ? seen[2].headers.at("cookie") : "", "sessao=abc123");
  EXPECT_FALSE(seen[3].headers.count("cookie"));  // a new run starts without them
}

// Servers that stall, trickle, never end or lie: each request ends with its
// reason, within its limits (the read limit is 300 ms here).
TEST(CurlHttp, AHostileServerCannotHoldTheRequest) {
  // 3 << 20 = 3145728 zero bytes compress to a few KiB. With maxBytes at 1 << 20, the decoded size
  // passes the limit, so the answer is too large even though few bytes were sent.
  const std::string bomb = Compress(std::string(3 << 20, '\0'), true);  // 3 MiB from a few KiB
  TestHttpServer server([&](const Req& r, Conn& c) {
    const std::string& p = r.path;
    if (p == "/stall") {
      c.Pause(20000);  // connected, but not a byte of the answer
    } else if (p == "/stall-body") {
      c.Send("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\npart");
      c.Pause(20000);
    } else if (p == "/trickle") {
      c.Send("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n");
      while (c.Send("x")) c.Pause(500);  // slower than the read limit
    } else if (p == "/slow-but-steady") {
      c.Send("HTTP/1.1 200 OK\r\nContent-Length: 8\r\n\r\n");
      // Eight bytes 100 ms apart take about 800 ms in all, but no gap reaches 300 ms, so this
      // answer succeeds.
      for (int i = 0; i < 8 && c.Send("y"); ++i) c.Pause(100);
    } else if (p == "/endless") {
      c.Send("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n");
      const std::string block(64 * 1024, 'z');
      // With no length and Connection: close, the server streams 64 KiB blocks until Send reports
      // that the client has hung up.
      while (c.Send(block)) {
      }
    } else if (p == "/endless-error") {
      // The size limit also holds for an error status, so a 500 that never ends fails as too large
      // instead of coming back as an answer.
      c.Send("HTTP/1.1 500 X\r\nConnection: close\r\n\r\n");
      const std::string block(64 * 1024, 'z');
      while (c.Send(block)) {
      }
    } else if (p == "/announced-large") {
      // The announced length of 5000000000 is above maxBytes. The client must fail at once on the
      // header, not wait through the 20 s pause for a body.
      c.Send("HTTP/1.1 200 OK\r\nContent-Length: 5000000000\r\n\r\nabc");
      c.Pause(20000);
    } else if (p == "/bomb") {
      c.Send(TestHttpServer::Answer(200, bomb, "Content-Encoding: gzip\r\n"));
    } else if (p == "/cut") {
      // Promises 1000 bytes and closes after 9, so the cut answer fails with kOther and its 9
      // bytes are not handed over.
      c.Send("HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\nonly this");
      c.Close();
    }
  });
  CurlHttp::Options o;
  o.maxBytes = 1 << 20;
  CurlHttp http(o);
  struct Case {
    const char* path;
    const char* failure;
    bool ok;
  } cases[] = {
      {"stall", fail::kTimeout, false},
      {"stall-body", fail::kTimeout, false},
      {"trickle", fail::kTimeout, false},
      {"slow-but-steady", "", true},  // the limit is on silence, not on the whole
      {"endless", fail::kTooLarge, false},
      {"endless-error", fail::kTooLarge, false},
      {"announced-large", fail::kTooLarge, false},
      {"bomb", fail::kTooLarge, false},
      {"cut", fail::kOther, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    QElapsedTimer t;
    t.start();
    const HttpAnswer a = http.Get(Request(server.base() + c.path, 300));
    EXPECT_EQ(a.failure, c.failure);
    EXPECT_EQ(a.ok, c.ok);
    if (!c.ok) {
      EXPECT_EQ(a.body, "") << "no part of a failed answer is handed over";
    }
    // The server pauses for up to 20 s, so every case ending within 3 s shows the client's own
    // limits ended it.
    EXPECT_LT(t.elapsed(), 3000);
  }
  // None of these made the server count as unreachable.
  EXPECT_TRUE(http.Get(Request(server.base() + "slow-but-steady", 300)).ok);
}

// Each case builds its own CurlHttp with an injected clock, so the 30-second skip is tested
// without waiting.
TEST(CurlHttp, AServerThatCannotBeReachedIsSkippedFor30Seconds) {
  TestHttpServer server([](const Req& r, Conn& c) {
    c.Send(TestHttpServer::Answer(r.path == "/broken" ? 500 : 200, "x"));
  });
  testing::FullBacklog silent;
  struct Case {
    const char* what;
    std::string base;
    const char* failure;
  } cases[] = {
      {"nothing listens", "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/", fail::kRefused},
      {"the connection never comes", silent.base(), fail::kTimeout},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto now = std::chrono::steady_clock::now();
    CurlHttp::Options o;
    // The clock returns the local `now`, so adding to it below moves the client's time forward at
    // once.
    o.clock = [&now] { return now; };
    CurlHttp http(o);
    // The same server serves both cases, so request counts are measured from this starting point.
    const size_t before = server.requests().size();

    QElapsedTimer t;
    t.start();
    EXPECT_EQ(http.Get(Request(c.base + "a.scx", 300)).failure, c.failure);
    EXPECT_LT(t.elapsed(), 2000);
    // From now on nothing is sent, to any address, until 30 seconds have passed.
    t.restart();
    // b.scx is asked of the working server and still fails as offline: the skip covers every
    // address, not only the one that failed.
    EXPECT_EQ(http.Get(Request(server.base() + "b.scx")).failure, fail::kOffline);
    // 29999 ms is still inside the skip. The +1 below reaches exactly 30000 ms, and the request to
    // d.scx is sent.
    now += std::chrono::milliseconds(29999);
    EXPECT_EQ(http.Get(Request(server.base() + "c.scx")).failure, fail::kOffline);
    // Both offline answers come without any network wait.
    EXPECT_LT(t.elapsed(), 100);
    // The count is unchanged, so neither offline request reached the server.
    EXPECT_EQ(server.requests().size(), before);
    now += std::chrono::milliseconds(1);
    EXPECT_TRUE(http.Get(Request(server.base() + "d.scx")).ok);

    // An error status is an answer: the server is there.
    EXPECT_EQ(http.Get(Request(server.base() + "broken")).status, 500);
    EXPECT_TRUE(http.Get(Request(server.base() + "e.scx")).ok);
    // The three new requests are d.scx, broken and e.scx; the 500 answer did not start another
    // skip.
    EXPECT_EQ(server.requests().size(), before + 3);
  }
}

// The base Http answers every Get as offline without any network.
TEST(Http, WithoutANetworkEveryRequestIsOfflineAndTheLogIsKeptOnlyWhenAsked) {
  Http none;
  HttpRequest r;
  r.url = "http://localhost:8023/kvr2023/kvr/a.scx";
  EXPECT_EQ(none.Get(r).failure, fail::kOffline);
  // The log is off by default, so the Get above left nothing in it.
  EXPECT_TRUE(none.TakeLog().empty());

  none.KeepLog(true);
  none.Get(r);
  // Refuse sends nothing, yet the refused address and its reason still appear in the log, after
  // the Get.
  none.Refuse("http://localhost:8023/kvr2023/kvr/..%2Fx", fail::kBadName);
  const auto log = none.TakeLog();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].url, r.url);
  EXPECT_EQ(log[0].failure, "offline");
  EXPECT_EQ(log[1].failure, "bad-name");
  EXPECT_TRUE(none.TakeLog().empty());  // since the last look only
}

}  // namespace
}  // namespace kv
