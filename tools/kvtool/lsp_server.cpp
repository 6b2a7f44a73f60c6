// The server's session: the methods it answers, a row each, the open
// documents and their diagnostics. Every script belongs to the game folder
// that holds it, so a workspace with the game in a subfolder works as well
// as one opened on the game folder itself.
#include <QUrl>
#include <filesystem>
#include <iostream>
#include <set>

#include "tools/kvtool/lint.h"
#include "tools/kvtool/lsp.h"
#include "world/game.h"

namespace kv::lsp {

namespace {

// The protocol's error codes.
constexpr int kParseError = -32700, kInvalidRequest = -32600, kMethodNotFound = -32601,
              kInvalidParams = -32602, kInternalError = -32603, kNotInitialized = -32002;

// Thrown by a handler to pick the code and message of the error answer; Handle catches it, and a
// notification that throws it gets no answer at all.
struct Failure {
  int code;
  std::string message;
};

// The id is null when the message gave none or could not be parsed, as the protocol asks for a
// parse error.
json ErrorAnswer(const json& id, int code, const std::string& message) {
  return {{"jsonrpc", "2.0"}, {"id", id}, {"error", {{"code", code}, {"message", message}}}};
}

// A missing or mistyped position throws a json exception, which Handle answers with
// kInvalidParams.
int LineOf(const json& params) { return params.at("position").at("line").get<int>(); }
size_t ColumnOf(const json& params) { return params.at("position").at("character").get<size_t>(); }

}  // namespace

// Handle looks a method up in this table. "exit" is not a row because it is handled before the
// lookup and ends the loop instead of being answered.
const Session::Row Session::kMethods[] = {
    {"initialize", &Session::Initialize},
    {"initialized", &Session::Initialized},
    {"shutdown", &Session::Shutdown},
    {"textDocument/didOpen", &Session::DidOpen},
    {"textDocument/didChange", &Session::DidChange},
    {"textDocument/didSave", &Session::DidSave},
    {"textDocument/didClose", &Session::DidClose},
    {"textDocument/completion", &Session::Complete},
    {"textDocument/hover", &Session::HoverAt},
    {"textDocument/definition", &Session::DefinitionAt},
    {"textDocument/documentSymbol", &Session::Symbols},
};

// Returns an exit status only for "exit": 0 after "shutdown", 1 otherwise. std::nullopt means go
// on reading. A message with an id is a request and gets exactly one answer; notifications never
// get one, even when they fail.
std::optional<int> Session::Handle(const std::string& body) {
  json msg = json::parse(body, nullptr, false);
  if (msg.is_discarded()) {
    Send(ErrorAnswer(nullptr, kParseError, "the message is no JSON"));
    return std::nullopt;
  }
  const bool request = msg.is_object() && msg.contains("id");
  const json id = request ? msg["id"] : json(nullptr);
  if (!msg.is_object() || !msg.contains("method") || !msg["method"].is_string()) {
    // An answer to a request of ours (we make none) is let be.
    if (!(msg.is_object() && request && (msg.contains("result") || msg.contains("error"))))
      Send(ErrorAnswer(id, kInvalidRequest, "no method"));
    return std::nullopt;
  }
  const std::string method = msg["method"];
  // "exit" is obeyed at any time, even before "initialize" or without "shutdown".
  if (method == "exit") return shutdown_ ? 0 : 1;
  const Row* row = nullptr;
  for (const Row& r : kMethods)
    if (method == r.name) row = &r;
  if (!row) {
    // Unknown notifications ("$/cancelRequest" ...) are let be.
    if (request) Send(ErrorAnswer(id, kMethodNotFound, "unknown method " + method));
    return std::nullopt;
  }
  // Only requests are refused here; notifications such as didOpen are still handled before
  // "initialize".
  if (request && !initialized_ && method != "initialize") {
    Send(ErrorAnswer(id, kNotInitialized, "the server is not initialized"));
    return std::nullopt;
  }
  // After "shutdown" every request is refused, but notifications still change the open documents.
  if (request && shutdown_) {
    Send(ErrorAnswer(id, kInvalidRequest, "the server is shut down"));
    return std::nullopt;
  }
  try {
    // Absent params become an empty object, so a handler's at() calls throw and the request is
    // answered with kInvalidParams instead of failing the session.
    json result = (this->*row->handler)(msg.value("params", json::object()));
    if (request) Send({{"jsonrpc", "2.0"}, {"id", id}, {"result", result}});
  } catch (const Failure& f) {
    if (request) Send(ErrorAnswer(id, f.code, f.message));
  } catch (const json::exception& e) {
    // This must come before the std::exception catch, since json::exception derives from it and
    // would otherwise be answered as an internal error.
    if (request) Send(ErrorAnswer(id, kInvalidParams, e.what()));
  } catch (const std::exception& e) {
    if (request) Send(ErrorAnswer(id, kInternalError, e.what()));
  }
  return std::nullopt;
}

Session::Session(std::ostream& out, std::string program)
    : out_(out), program_(std::move(program)) {}

// A second "initialize" is answered again. "change": 1 is full-text sync, which is why DidChange
// keeps only the last change.
json Session::Initialize(const json&) {
  initialized_ = true;
  return {{"capabilities",
           {{"textDocumentSync",
             {{"openClose", true}, {"change", 1}, {"save", {{"includeText", true}}}}},
            {"completionProvider", {{"triggerCharacters", {" ", ",", ":"}}}},
            {"hoverProvider", true},
            {"definitionProvider", true},
            {"documentSymbolProvider", true}}},
          {"serverInfo", {{"name", "kvtool lsp"}}}};
}

json Session::Shutdown(const json&) {
  shutdown_ = true;
  return nullptr;
}

std::string Session::PathOf(const json& params) {
  const std::string uri = params.at("textDocument").at("uri").get<std::string>();
  const QUrl url(QString::fromStdString(uri));
  if (!url.isLocalFile()) throw Failure{kInvalidParams, "not a local file: " + uri};
  return url.toLocalFile().toStdString();
}

Session::Open& Session::Find(const json& params) {
  auto it = open_.find(PathOf(params));
  if (it == open_.end()) throw Failure{kInvalidParams, "the document is not open"};
  return it->second;
}

// The folder gets a trailing slash, e.g. /g/a.scx is stored under "/g/" and "a.scx", so scripts of
// different game folders never meet. Each store relints the whole folder.
void Session::Store(const std::string& path, const std::string& text) {
  const std::filesystem::path p(path);
  Open entry{p.parent_path().string() + "/", MakeDocument(p.filename().string(), text)};
  byFolder_[entry.folder][entry.doc.name] = entry.doc;
  const std::string folder = entry.folder;
  open_[path] = std::move(entry);
  Publish(folder);
}

// operator[] creates an empty folder entry when none exists yet.
Workspace Session::WorkspaceOf(const std::string& folder) {
  return Workspace{folder, &GameCommands(), &byFolder_[folder]};
}

// Only the folder's open texts are passed to LintGame. Findings about files that are not open are
// dropped. Every open document of the folder then gets its list, and an empty list clears its old
// diagnostics.
void Session::Publish(const std::string& folder) {
  LintTexts texts;
  for (const auto& [name, doc] : byFolder_[folder]) texts[name] = doc.bytes;
  std::map<std::string, json> diagnostics;
  for (const LintFinding& f : LintGame(folder, program_, GameCommands(), texts)) {
    auto doc = byFolder_[folder].find(f.file);
    if (doc == byFolder_[folder].end()) continue;
    const Document& d = doc->second;
    const int line = std::min(f.line - 1, static_cast<int>(d.lines.size()) - 1);
    const std::string& text = d.lines[std::max(line, 0)];
    size_t first = 0;
    while (first < text.size() && static_cast<unsigned char>(text[first]) <= 32) ++first;
    if (first == text.size()) first = 0;
    const std::string& u = d.utf8[std::max(line, 0)];
    diagnostics[f.file].push_back(
        {{"range",
          {{"start", {{"line", std::max(line, 0)}, {"character", Utf16Column(u, first)}}},
           {"end", {{"line", std::max(line, 0)}, {"character", Utf16Column(u, text.size())}}}}},
         {"severity", f.error ? 1 : 2},
         {"source", "kvtool lint"},
         {"message", Cp1252ToUtf8(f.text)}});
  }
  for (const auto& [path, entry] : open_) {
    if (entry.folder != folder) continue;
    auto d = diagnostics.find(entry.doc.name);
    json list = d == diagnostics.end() ? json::array() : d->second;
    Send({{"jsonrpc", "2.0"},
          {"method", "textDocument/publishDiagnostics"},
          {"params", {{"uri", WorkspaceOf(folder).Uri(entry.doc.name)}, {"diagnostics", list}}}});
  }
}

// Opening a path that is already open replaces its text.
json Session::DidOpen(const json& params) {
  Store(PathOf(params), params.at("textDocument").at("text").get<std::string>());
  return nullptr;
}

json Session::DidChange(const json& params) {
  const std::string path = PathOf(params);
  if (!open_.count(path)) throw Failure{kInvalidParams, "the document is not open"};
  // Full text sync: the last change holds the whole text.
  const json& changes = params.at("contentChanges");
  // An empty change list leaves the stored text and diagnostics as they were.
  if (changes.empty()) return nullptr;
  Store(path, changes.back().at("text").get<std::string>());
  return nullptr;
}

// A save with text stores it; without text the folder is only relinted, and only if the document
// is open.
json Session::DidSave(const json& params) {
  const std::string path = PathOf(params);
  if (params.contains("text"))
    Store(path, params["text"].get<std::string>());
  else if (auto it = open_.find(path); it != open_.end())
    Publish(it->second.folder);
  return nullptr;
}

// Closing a document that is not open is ignored.
json Session::DidClose(const json& params) {
  const std::string path = PathOf(params);
  auto it = open_.find(path);
  if (it == open_.end()) return nullptr;
  const std::string folder = it->second.folder;
  byFolder_[folder].erase(it->second.doc.name);
  // The cleared list uses the URI exactly as the editor sent it, before the entry is erased.
  Send({{"jsonrpc", "2.0"},
        {"method", "textDocument/publishDiagnostics"},
        {"params", {{"uri", params["textDocument"]["uri"]}, {"diagnostics", json::array()}}}});
  open_.erase(it);
  // What the file on disk says again counts for the other open scripts.
  Publish(folder);
  return nullptr;
}

// The position is passed on as the protocol gives it: a line and a UTF-16 character offset.
json Session::Complete(const json& params) {
  Open& o = Find(params);
  return Completion(WorkspaceOf(o.folder), o.doc, LineOf(params), ColumnOf(params));
}

json Session::HoverAt(const json& params) {
  Open& o = Find(params);
  return Hover(WorkspaceOf(o.folder), o.doc, LineOf(params), ColumnOf(params));
}

json Session::DefinitionAt(const json& params) {
  Open& o = Find(params);
  return Definition(WorkspaceOf(o.folder), o.doc, LineOf(params), ColumnOf(params));
}

json Session::Symbols(const json& params) { return DocumentSymbols(Find(params).doc); }

// The loop ends when ReadMessage fails, whether the input ended or a header was malformed; both
// give status 1.
int Serve(std::istream& in, std::ostream& out, const std::string& programName) {
  Session server(out, programName);
  while (std::optional<std::string> body = ReadMessage(in))
    if (std::optional<int> status = server.Handle(*body)) return *status;
  return 1;  // the input ended without "exit"
}

// argv[1] is "lsp", so options start at index 2. The name is passed to LintGame as the program
// name.
int LspCommand(int argc, char** argv) {
  std::string name = "kelvoria";
  for (int i = 2; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--name" && i + 1 < argc) {
      name = argv[++i];
    } else if (a != "--stdio") {  // what some editors add
      std::cerr << "usage: kvtool lsp [--name NAME]\n";
      return 2;
    }
  }
  // Unsyncing iostreams from C stdio lets the streams buffer on their own. WriteMessage flushes
  // after each message, so answers still go out at once.
  std::ios::sync_with_stdio(false);
  return Serve(std::cin, std::cout, name);
}

}  // namespace kv::lsp
