#pragma once
// The dispatch table of script command words. Each subsystem exports one
// table of {word, handler} pairs and registers it; every handler has the same
// signature and reads its arguments through the helpers of Call, so that each
// conversion and its error lives in one place.
#include <array>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kv {

class Engine;
struct GameSession;

struct Call {
  Engine& engine;
  GameSession& s;
  std::string word;
  std::array<std::string, 9> args;  // arguments 1 to 9 live at [0..8]

  // Argument i (1-based) as written; empty when not given.
  const std::string& A(int i) const { return args[i - 1]; }
  bool Empty(int i) const { return A(i).empty(); }
  // Argument i as a whole number; fails with the conversion error.
  int Int(int i) const;
  // Argument i as a whole number; `fallback` when empty or no number.
  int IntOr(int i, int fallback) const;
  // Argument i as a register index that must lie inside the register table;
  // a text that is no number means register 0 (`noNumberIsZero`) or fails.
  int RegIndex(int i, bool noNumberIsZero = false) const;
  // Register n, failing when n lies outside the table.
  std::string& Reg(int n) const;
  // Re-dispatches the line from argument `first` on as a new command line:
  // that argument is the word, the ones after it its arguments.
  void DispatchFrom(int first);
};

using Handler = void (*)(Call&);

struct Command {
  const char* word;
  Handler handler;
};

class Dispatch {
 public:
  template <size_t N>
  void Register(const Command (&table)[N]) {
    for (const Command& c : table) handlers_[c.word] = c.handler;
  }
  void Register(const Command* table, size_t n) {
    for (size_t i = 0; i < n; ++i) handlers_[table[i].word] = table[i].handler;
  }
  // The handler of a word (exact, with case); null for an unknown word.
  Handler Find(const std::string& word) const {
    auto it = handlers_.find(word);
    return it == handlers_.end() ? nullptr : it->second;
  }
  size_t Size() const { return handlers_.size(); }
  // Every word that has a handler, in no particular order.
  std::vector<std::string> Words() const {
    std::vector<std::string> words;
    words.reserve(handlers_.size());
    for (const auto& entry : handlers_) words.push_back(entry.first);
    return words;
  }

 private:
  std::unordered_map<std::string, Handler> handlers_;
};

}  // namespace kv
