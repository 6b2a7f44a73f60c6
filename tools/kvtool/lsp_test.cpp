// `kvtool lsp` driven as an editor drives it: a real process, framed JSON
// both ways, through whole sessions.
#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/linefile.h"
#include "engine/scratch_folder.h"
#include "engine/strings.h"
#include "tools/kvtool/lsp.h"

namespace kv {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

std::string SourceDir() {
  const char* root = std::getenv("KV_SOURCE_DIR");
  return root ? root : ".";
}

std::string Uri(const std::string& path) { return "file://" + path; }

// The editor's side of a session.
class Client {
 public:
  Client() {
    const char* tool = std::getenv("KV_KVTOOL");
    proc_.start(tool ? tool : "kvtool", {"lsp"});
    EXPECT_TRUE(proc_.waitForStarted(10000));
  }
  ~Client() {
    if (proc_.state() != QProcess::NotRunning) {
      proc_.kill();
      proc_.waitForFinished(5000);
    }
  }

  void Raw(const std::string& body) {
    const std::string framed = "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
    proc_.write(framed.data(), static_cast<qint64>(framed.size()));
  }
  void Notify(const std::string& method, const json& params) {
    Raw(json{{"jsonrpc", "2.0"}, {"method", method}, {"params", params}}.dump());
  }
  int Send(const std::string& method, const json& params) {
    Raw(json{{"jsonrpc", "2.0"}, {"id", ++id_}, {"method", method}, {"params", params}}.dump());
    return id_;
  }
  // The next message that is no diagnostics; diagnostics are kept by address.
  json Next() {
    for (;;) {
      json m = Read();
      if (m.value("method", "") != "textDocument/publishDiagnostics") return m;
      diagnostics[m["params"]["uri"]] = m["params"]["diagnostics"];
    }
  }
  // A request's answer: its result, or its error as {"error": ...}.
  json Request(const std::string& method, const json& params) {
    const int id = Send(method, params);
    json m = Next();
    EXPECT_EQ(m.value("id", -1), id) << m.dump();
    return m.contains("error") ? json{{"error", m["error"]}} : m["result"];
  }
  json At(const std::string& method, const std::string& path, int line, int character) {
    return Request(method, {{"textDocument", {{"uri", Uri(path)}}},
                            {"position", {{"line", line}, {"character", character}}}});
  }
  void Open(const std::string& path, const std::string& text) {
    Notify("textDocument/didOpen",
           {{"textDocument",
             {{"uri", Uri(path)}, {"languageId", "kelvoria"}, {"version", 1}, {"text", text}}}});
  }
  void Change(const std::string& path, const std::string& text) {
    Notify("textDocument/didChange", {{"textDocument", {{"uri", Uri(path)}, {"version", 2}}},
                                      {"contentChanges", {{{"text", text}}}}});
  }
  // Every notification sent so far has been handled once a request is answered.
  void Sync() { Request("textDocument/documentSymbol", {{"textDocument", {{"uri", synced}}}}); }
  void Initialize(const std::string& folder) {
    json r = Request(
        "initialize",
        {{"processId", nullptr}, {"rootUri", Uri(folder)}, {"capabilities", json::object()}});
    EXPECT_TRUE(r["capabilities"]["hoverProvider"].get<bool>()) << r.dump();
    Notify("initialized", json::object());
  }
  // The exit status after "exit".
  int Exit() {
    Notify("exit", nullptr);
    EXPECT_TRUE(proc_.waitForFinished(10000));
    return proc_.exitStatus() == QProcess::NormalExit ? proc_.exitCode() : -1;
  }

  std::map<std::string, json> diagnostics;  // by address
  std::string synced;                       // an open document's address

 private:
  json Read() {
    for (;;) {
      const size_t end = buffer_.find("\r\n\r\n");
      if (end != std::string::npos) {
        const size_t at = buffer_.find("Content-Length: ");
        const size_t length = std::stoul(buffer_.substr(at + 16, end - at - 16));
        if (buffer_.size() >= end + 4 + length) {
          json m = json::parse(buffer_.substr(end + 4, length));
          buffer_.erase(0, end + 4 + length);
          return m;
        }
      }
      if (!proc_.waitForReadyRead(10000)) {
        ADD_FAILURE() << "no answer from the server";
        return json::object();
      }
      buffer_ += proc_.readAllStandardOutput().toStdString();
    }
  }

  QProcess proc_;
  std::string buffer_;
  int id_ = 0;
};

std::string ReadFile(const std::string& path) {
  std::string bytes;
  EXPECT_TRUE(ReadBytes(path, bytes)) << path;
  return bytes;
}

// "line severity: message" for every diagnostic of a file.
std::multiset<std::string> Shown(const json& diagnostics) {
  std::multiset<std::string> out;
  for (const json& d : diagnostics)
    out.insert(std::to_string(d["range"]["start"]["line"].get<int>() + 1) +
               (d["severity"] == 1 ? " error: " : " warning: ") + d["message"].get<std::string>());
  return out;
}

// The lint fixture's folder, each text file opened as an editor set to
// Windows-1252 shows it: every finding of its lint.txt is a diagnostic at
// its line with its severity and text, and nothing else is; the editor's
// unsaved text counts, also for findings that name another file.
TEST(LanguageServer, ShowsLintFindingsOfTheEditorsTexts) {
  testing::ScratchFolder scratch;
  const std::string dir = scratch.path();
  fs::copy(SourceDir() + "/tools/testgames/lint/game", dir, fs::copy_options::recursive);
  std::map<std::string, std::multiset<std::string>> expected;
  std::ifstream lint(SourceDir() + "/tools/testgames/lint/lint.txt");
  for (std::string line; std::getline(lint, line);) {
    static const QRegularExpression finding("^([^:]+):(\\d+): (.*)$");
    auto m = finding.match(QString::fromStdString(line));
    ASSERT_TRUE(m.hasMatch()) << line;
    expected[m.captured(1).toStdString()].insert(m.captured(2).toStdString() + " " +
                                                 m.captured(3).toStdString());
  }

  Client c;
  c.Initialize(dir);
  for (const std::string& name : scratch.Files()) {
    if (name.size() < 4 || name.substr(name.size() - 4) == ".png") continue;
    c.Open(dir + name, Cp1252ToUtf8(ReadFile(dir + name)));
  }
  c.synced = Uri(dir + "sala.scx");
  c.Sync();
  for (const std::string& name : scratch.Files()) {
    if (name.substr(name.size() - 4) == ".png") continue;
    EXPECT_EQ(Shown(c.diagnostics[Uri(dir + name)]), expected[name]) << name;
  }

  // The misspelt word mended in the editor, not on disk: its finding goes,
  // and the word's argument is checked now.
  Lines abertura = SplitLines(ReadFile(dir + "abertura.scx"));
  ASSERT_EQ(abertura[1].substr(0, 8), "dispaly=");
  abertura[1].replace(0, 8, "display=");
  c.Change(dir + "abertura.scx", Cp1252ToUtf8(JoinCrLf(abertura)));
  c.Sync();
  std::multiset<std::string> mended = expected["abertura.scx"];
  mended.erase(
      mended.find("2 error: unknown command word \"dispaly=\" (nearest known word: "
                  "\"display=\")"));
  mended.insert("2 error: picture \"sala.jpg\" does not exist");
  EXPECT_EQ(Shown(c.diagnostics[Uri(dir + "abertura.scx")]), mended);

  // A script that exists only in the editor counts for the script naming it,
  // until the editor closes it unsaved.
  const std::string missing = "6 error: script \"sala2\" does not exist (named by script)";
  c.Open(dir + "sala2.scx", "'Outra sala.'\r\n");
  c.Sync();
  EXPECT_EQ(Shown(c.diagnostics[Uri(dir + "abertura.scx")]).count(missing), 0u);
  c.Notify("textDocument/didClose", {{"textDocument", {{"uri", Uri(dir + "sala2.scx")}}}});
  c.Sync();
  EXPECT_EQ(Shown(c.diagnostics[Uri(dir + "abertura.scx")]).count(missing), 1u);
  EXPECT_TRUE(c.diagnostics[Uri(dir + "sala2.scx")].empty());

  EXPECT_EQ(c.Request("shutdown", nullptr), json(nullptr));
  EXPECT_EQ(c.Exit(), 0);
}

// A small game: completion, hover, definition and the labels, at places
// after accented letters and after a character that Windows-1252 lacks.
class Features : public ::testing::Test {
 protected:
  void SetUp() override {
    std::ofstream(dir + "sala.scx") << "'Uma sala.'\r\n";
    std::ofstream(dir + "fundo.png") << "";
    c.Initialize(dir);
    c.Open(script, kText);
    c.synced = Uri(script);
    c.Sync();
  }
  void TearDown() override {
    c.Request("shutdown", nullptr);
    EXPECT_EQ(c.Exit(), 0);
  }
  static std::set<std::string> Labels(const json& items) {
    std::set<std::string> out;
    for (const json& i : items) out.insert(i["label"].get<std::string>());
    return out;
  }

  static constexpr const char* kText =
      ":in\u00edcio\n"                   // 0
      "goto fim\n"                       // 1
      "script sala\n"                    // 2
      "loadpainel= fundo.png\n"          // 3
      "ifreg= 5,ma\u00e7\u00e3,fim\n"    // 4
      "if= 5,ma\u00e7\u00e3,goto,fim\n"  // 5
      "if= 5,\U0001F600,goto,fim\n"      // 6
      "\n"                               // 7
      ":fim\n";                          // 8
  testing::ScratchFolder scratch;
  const std::string dir = scratch.path();
  const std::string script = dir + "abertura.scx";
  Client c;
};

TEST_F(Features, CompletesWordsLabelsScriptsAndPictures) {
  const json words = c.At("textDocument/completion", script, 7, 0);
  bool gotoFound = false;
  for (const json& i : words)
    if (i["label"] == "goto") {
      gotoFound = true;
      EXPECT_EQ(i["detail"], "goto label");
      EXPECT_FALSE(i["documentation"].get<std::string>().empty());
    }
  EXPECT_TRUE(gotoFound) << words.dump();
  EXPECT_GT(words.size(), 100u);
  // The first word being written is still a command word.
  EXPECT_EQ(c.At("textDocument/completion", script, 1, 2).size(), words.size());

  struct Case {
    int line, character;
    std::set<std::string> want;
  };
  const Case cases[] = {
      {1, 5, {"in\u00edcio", "fim"}},   // after goto: the labels
      {2, 8, {"abertura", "sala"}},     // after script: the scripts
      {3, 12, {"fundo.png"}},           // a picture
      {4, 14, {"in\u00edcio", "fim"}},  // a condition's label, after accents
      {6, 14, {"in\u00edcio", "fim"}},  // the label of a condition's goto
  };
  for (const Case& k : cases)
    EXPECT_EQ(Labels(c.At("textDocument/completion", script, k.line, k.character)), k.want)
        << k.line << ":" << k.character;
}

TEST_F(Features, HoverShowsTheWordsShapeWithItsRangeInUtf16Units) {
  const json h = c.At("textDocument/hover", script, 1, 2);
  const std::string text = h["contents"]["value"];
  EXPECT_NE(text.find("goto label"), std::string::npos) << text;
  EXPECT_NE(text.find("Jumps to the first line"), std::string::npos) << text;
  // The condition's command after "maçã" (4 units, 6 bytes of UTF-8) and
  // after an emoji (2 units; "?" in Windows-1252).
  struct Case {
    int line, character, start, end;
  };
  for (const Case& k : {Case{5, 12, 11, 15}, Case{6, 10, 9, 13}}) {
    const json r = c.At("textDocument/hover", script, k.line, k.character)["range"];
    EXPECT_EQ(r["start"]["character"], k.start) << k.line;
    EXPECT_EQ(r["end"]["character"], k.end) << k.line;
  }
  EXPECT_TRUE(c.At("textDocument/hover", script, 0, 2).is_null());  // a label
}

TEST_F(Features, GoesToLabelsScriptsAndFiles) {
  struct Case {
    int line, character;
    std::string file;
    int target;
  };
  const Case cases[] = {
      {1, 6, "abertura.scx", 8},  {2, 9, "sala.scx", 0},      {3, 14, "fundo.png", 0},
      {4, 15, "abertura.scx", 8}, {6, 15, "abertura.scx", 8},
  };
  for (const Case& k : cases) {
    const json d = c.At("textDocument/definition", script, k.line, k.character);
    EXPECT_EQ(d.value("uri", ""), Uri(dir + k.file)) << k.line << " " << d.dump();
    EXPECT_EQ(d["range"]["start"]["line"], k.target) << k.line;
  }
  EXPECT_TRUE(c.At("textDocument/definition", script, 1, 1).is_null());  // the word itself

  const json symbols =
      c.Request("textDocument/documentSymbol", {{"textDocument", {{"uri", Uri(script)}}}});
  ASSERT_EQ(symbols.size(), 2u) << symbols.dump();
  EXPECT_EQ(symbols[0]["name"], "in\u00edcio");
  EXPECT_EQ(symbols[1]["name"], "fim");
  EXPECT_EQ(symbols[1]["range"]["start"]["line"], 8);
}

// What goes wrong in a session gets the protocol's answer, and the server
// goes on; only "shutdown" then "exit" ends it well.
TEST(LanguageServer, AnswersFaultsAndGoesOn) {
  Client c;
  c.Raw("{\"jsonrpc\": \"2.0\", \"id\": 1, \"method\": ");
  EXPECT_EQ(c.Next()["error"]["code"], -32700);
  EXPECT_EQ(c.Request("textDocument/hover", json::object())["error"]["code"], -32002);
  c.Notify("kelvoria/unknown", json::object());  // no answer
  testing::ScratchFolder scratch;
  c.Initialize(scratch.path());
  EXPECT_EQ(c.Request("kelvoria/unknown", json::object())["error"]["code"], -32601);
  EXPECT_EQ(c.At("textDocument/hover", scratch / "nada.scx", 0, 0)["error"]["code"], -32602);
  EXPECT_EQ(c.Request("textDocument/hover", {{"textDocument", 5}})["error"]["code"], -32602);
  EXPECT_EQ(c.Exit(), 1);  // no shutdown first
}

TEST(LanguageServer, ConvertsColumnsBetweenUtf16AndWindows1252) {
  struct Case {
    std::string line;
    size_t utf16, byte;
  };
  const Case cases[] = {
      {"ma\u00e7\u00e3,x", 5, 5},    // accented letters: one unit, one byte
      {"\U0001F600x", 2, 1},         // outside the BMP: two units, one "?"
      {"a\U0001F600\u00e9b", 4, 3},  // and after it
      {"ab", 2, 2},                  // the end
  };
  for (const Case& k : cases) {
    EXPECT_EQ(lsp::ByteColumn(k.line, k.utf16), k.byte) << k.line;
    EXPECT_EQ(lsp::Utf16Column(k.line, k.byte), k.utf16) << k.line;
  }
  // Inside a surrogate pair or past the end: the next character, the end.
  EXPECT_EQ(lsp::ByteColumn("\U0001F600x", 1), 1u);
  EXPECT_EQ(lsp::ByteColumn("ab", 9), 2u);
  const lsp::Document d = lsp::MakeDocument("a.scx", "\U0001F600 \u00e9\r\nb\n");
  EXPECT_EQ(d.lines, (Lines{"? \xE9", "b", ""}));
  EXPECT_EQ(d.bytes, "? \xE9\r\nb\n");
}

}  // namespace
}  // namespace kv
