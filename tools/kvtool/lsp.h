#pragma once
// "kvtool lsp": a language server for the game's scripts, speaking the
// Language Server Protocol (JSON-RPC 2.0 framed by Content-Length headers)
// over standard input and output. Diagnostics are lint's findings; the
// command words, their argument shapes and descriptions come from the
// catalogue, as in `kvtool words`.
#include <iosfwd>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/dispatch.h"
#include "engine/strings.h"

namespace kv::lsp {

using nlohmann::json;

// --- Transport (lsp_transport.cpp) ---
// The body of the next message, without its headers; nullopt at the end of
// the input or when the framing itself is broken (no Content-Length).
std::optional<std::string> ReadMessage(std::istream& in);
void WriteMessage(std::ostream& out, const json& message);

// --- Documents (lsp_documents.cpp) ---
// An open script: the editor's text as the program would read the file
// (Windows-1252 bytes, split into lines) and the editor's own lines, which
// the protocol's positions count in UTF-16 units.
struct Document {
  std::string name;               // file name inside the game folder
  std::string bytes;              // the file as it would be saved, line ends kept
  std::vector<std::string> utf8;  // the editor's lines
  Lines lines;                    // the same lines in Windows-1252
};
Document MakeDocument(const std::string& name, const std::string& utf8Text);

// The one conversion between the protocol's columns (UTF-16 units of the
// editor's line) and columns of the Windows-1252 line: every character of
// the editor's text is one byte there; one outside the Basic Multilingual
// Plane (two UTF-16 units) cannot be written in Windows-1252 and stands
// there as the single byte "?". A column inside such a pair, or past the
// end, falls on the next character or the end.
size_t ByteColumn(const std::string& utf8Line, size_t utf16Column);
size_t Utf16Column(const std::string& utf8Line, size_t byteColumn);

// --- Features (lsp_features.cpp) ---
// What the features need to know of the game folder.
struct Workspace {
  std::string folder;  // ends with '/'
  const Dispatch* words = nullptr;
  const std::map<std::string, Document>* open = nullptr;  // by file name
  // The lines of a script: the editor's text when it is open, else the file.
  Lines ScriptLines(const std::string& name) const;
  // File names of the folder (the open documents' included).
  std::vector<std::string> Files() const;
  // The file:// address of a file of the folder.
  std::string Uri(const std::string& name) const;
};

json Completion(const Workspace& ws, const Document& doc, int line, size_t utf16Column);
json Hover(const Workspace& ws, const Document& doc, int line, size_t utf16Column);
json Definition(const Workspace& ws, const Document& doc, int line, size_t utf16Column);
json DocumentSymbols(const Document& doc);

// The detail of a word: a line per form of its arguments, "reg= n,text".
std::string WordUsage(const Command& row);

// --- The server (lsp_server.cpp) ---
// One session with an editor: each message in, its answers and
// notifications out.
class Session {
 public:
  Session(std::ostream& out, std::string program);
  // Handles one message; an exit status once the session is over.
  std::optional<int> Handle(const std::string& body);

 private:
  using Method = json (Session::*)(const json& params);
  struct Row {
    const char* name;
    Method handler;
  };
  static const Row kMethods[];

  json Initialize(const json& params);
  json Initialized(const json&) { return nullptr; }
  json Shutdown(const json&);
  json DidOpen(const json& params);
  json DidChange(const json& params);
  json DidSave(const json& params);
  json DidClose(const json& params);
  json Complete(const json& params);
  json HoverAt(const json& params);
  json DefinitionAt(const json& params);
  json Symbols(const json& params);

  // The local path of a document's address; fails as invalid parameters.
  static std::string PathOf(const json& params);
  struct Open {
    std::string folder;  // the game folder, ending with '/'
    Document doc;
  };
  Open& Find(const json& params);
  void Store(const std::string& path, const std::string& text);
  // Lints the folder with the editor's texts and publishes the findings of
  // every open script of it, so a finding that spans files follows either.
  void Publish(const std::string& folder);
  void Send(const json& message) { WriteMessage(out_, message); }
  Workspace WorkspaceOf(const std::string& folder);

  std::ostream& out_;
  std::string program_;
  bool initialized_ = false, shutdown_ = false;
  std::map<std::string, Open> open_;  // by local path
  std::map<std::string, std::map<std::string, Document>> byFolder_;
};

// Serves one session from `in` to `out`; the exit status: 0 after
// "shutdown" and "exit", 1 when the input ends or "exit" comes first.
int Serve(std::istream& in, std::ostream& out, const std::string& programName = "kelvoria");

// The "lsp" command.
int LspCommand(int argc, char** argv);

}  // namespace kv::lsp
