#pragma once
// The fixture of the tests of online play: a game in a scratch folder whose
// network is the program's own client, against a content server on
// loopback that the test fills.
#include <utime.h>

#include <ctime>
#include <functional>

#include "online/curl_http.h"
#include "online/file_list.h"
#include "online/test_content_server.h"
#include "world/game_fixture.h"
#include "world/online.h"

namespace kv {

using testing::TestContentServer;

// Gives a file a local last-write time written "dd/MM/yyyy HH:mm:ss".
inline void SetFileTime(const std::string& path, const std::string& text) {
  const auto t = ReadTimeText(text);
  ASSERT_TRUE(t) << text;
  std::tm tm{};
  tm.tm_year = t->year - 1900;
  tm.tm_mon = t->month - 1;
  tm.tm_mday = t->day;
  tm.tm_hour = t->hour;
  tm.tm_min = t->minute;
  tm.tm_sec = t->second;
  tm.tm_isdst = -1;
  const time_t when = mktime(&tm);
  utimbuf times{when, when};
  ASSERT_EQ(utime(path.c_str(), &times), 0);
}

class OnlineTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    g.s.defs.resize(107);
    http.KeepLog(true);
    Services sv;
    sv.view = &rec;
    sv.desktop = &rec;
    sv.audio = &rec;
    sv.http = &http;
    g.Use(sv);
    g.shell.settings.serverAddress = server.base();
  }

  void Online(bool on = true) { g.s.defs[def::Online] = on ? "*" : ""; }
  void KeepNewer(bool on = true) { g.s.defs[def::KeepNewer] = on ? "*" : ""; }
  void Act(std::function<void()> action) { g.Act(std::move(action)); }
  // What the log says of each request: "PATH STATUS" or "PATH fail REASON".
  Lines Net() {
    Lines out;
    for (const HttpExchange& e : http.TakeLog()) {
      const std::string path = e.url.substr(server.base().size());
      out.push_back(path + " " +
                    (e.failure.empty() ? std::to_string(e.status) : "fail " + e.failure));
    }
    return out;
  }
  void Put(const std::string& name, const std::string& bytes) { SaveBytes(Path(name), bytes); }

  TestContentServer server;
  CurlHttp http;
};

}  // namespace kv
