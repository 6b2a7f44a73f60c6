#pragma once
// For the tests: a content server on loopback that serves what the test
// puts there, by path after its base address, and can misbehave on chosen
// paths (stall, trickle, send without end, redirect, error status).
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "online/test_http_server.h"

namespace kv::testing {

class TestContentServer {
 public:
  enum class Kind { Body, Status, Stall, Trickle, Endless, Redirect };
  struct Record {
    std::string name, date, time;
  };

  TestContentServer()
      : server_([this](const TestHttpServer::Request& r, TestHttpServer::Connection& c) {
          Serve(r, c);
        }) {}

  std::string base() const { return server_.base(); }

  void Put(const std::string& path, const std::string& body) { Set(path, {Kind::Body, body, 200}); }
  void PutFile(const std::string& name, const std::string& body) {
    Put("kvr2023/kvr/" + name, body);
  }
  // The file list: "Ok!", then name, date, time and size of each record;
  // `tail` is added as it is (a short last record, say).
  void PutList(const std::vector<Record>& records, const std::string& tail = "") {
    std::string text = "Ok!\r\n";
    for (const Record& r : records)
      text += r.name + "\r\n" + r.date + "\r\n" + r.time + "\r\n1\r\n";
    Put("kvr2023/ONlstarq.php", text + tail);
  }
  void Misbehave(const std::string& path, Kind kind, int status = 0) {
    Set(path, {kind, "", status});
  }
  // Paths without an entry of their own are served from the files of this
  // folder (a published tree), as a static web server would.
  void ServeFolder(const std::string& folder) {
    std::lock_guard<std::mutex> lock(mutex_);
    folder_ = folder;
  }
  void Remove(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    entries_.erase(path);
  }

  // The paths asked for, in order, after the base address.
  std::vector<std::string> Asked() {
    std::vector<std::string> out;
    for (const auto& r : server_.requests()) out.push_back(r.path.substr(1));
    return out;
  }
  std::vector<TestHttpServer::Request> Requests() { return server_.requests(); }

 private:
  struct Entry {
    Kind kind;
    std::string body;
    int status;
  };

  void Set(const std::string& path, Entry e) {
    std::lock_guard<std::mutex> lock(mutex_);
    entries_[path] = std::move(e);
  }

  void Serve(const TestHttpServer::Request& r, TestHttpServer::Connection& c) {
    Entry e{Kind::Status, "", 404};
    {
      std::lock_guard<std::mutex> lock(mutex_);
      const std::string path = r.path.substr(1);
      auto it = entries_.find(path);
      if (it != entries_.end()) {
        e = it->second;
      } else if (!folder_.empty() && path.find("..") == std::string::npos &&
                 std::filesystem::is_regular_file(folder_ + path)) {
        std::ifstream in(folder_ + path, std::ios::binary);
        e = {Kind::Body, std::string(std::istreambuf_iterator<char>(in), {}), 200};
      }
    }
    switch (e.kind) {
      case Kind::Body:
        c.Send(TestHttpServer::Answer(200, e.body));
        break;
      case Kind::Status:
        c.Send(TestHttpServer::Answer(e.status, "erro"));
        break;
      case Kind::Stall:
        c.Pause(60000);
        break;  // connected, not a byte of an answer
      case Kind::Trickle:
        c.Send("HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n");
        while (c.Send("x")) c.Pause(6000);  // slower than the read limit
        break;
      case Kind::Endless: {
        c.Send("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n");
        const std::string block(64 * 1024, 'z');
        while (c.Send(block)) {
        }
        break;
      }
      case Kind::Redirect:
        c.Send(TestHttpServer::Answer(e.status ? e.status : 302, "", "Location: /\r\n"));
        break;
    }
  }

  std::mutex mutex_;
  std::map<std::string, Entry> entries_;
  std::string folder_;
  TestHttpServer server_;  // last: its threads use the members above
};

}  // namespace kv::testing
