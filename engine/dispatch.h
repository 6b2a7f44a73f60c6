#pragma once
// The catalogue of script command words. Each topic file holds one table of
// rows, a row per word: the word, its handler, the shape of its arguments
// (engine/arguments.h) and a line that tells authors what it does. The game
// registers every table once; the executor dispatches through the rows, and
// `kvtool lint` checks script lines by the same rows. Every handler has the
// same signature and reads its arguments through the helpers of Call, so
// that each conversion and its error lives in one place.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/arguments.h"
#include "engine/errors.h"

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
  // Argument i through a conversion of its text that may fail: the failure
  // keeps its text and names the argument and the word ("argument 2 of
  // reg+"). Every conversion of an argument goes through here.
  template <class Convert>
  auto Converted(int i, Convert convert) const -> decltype(convert(std::string())) {
    try {
      return convert(A(i));
    } catch (EngineError& e) {
      NameArgument(e, i, word);
      throw;
    }
  }
  // Re-dispatches the line from argument `first` on as a new command line:
  // that argument is the word, the ones after it its arguments.
  void DispatchFrom(int first);
};

using Handler = void (*)(Call&);

// Whether a row is a word of its own or takes over a word that a table
// registered before it (a lower layer's word that the game does more with).
enum class Extends : bool { No, Lower };

struct Command {
  Command(const char* w, Handler h, Shape sh, const char* text, Extends ext = Extends::No)
      : word(w), handler(h), shape(std::move(sh)), description(text), extends(ext) {}
  const char* word;
  Handler handler;
  Shape shape;
  // One line for authors: what the word does with its arguments.
  const char* description;
  Extends extends;
};

class Dispatch {
 public:
  // Adds a table's rows; the table must outlive the dispatch (every table
  // is a static array). A word that is already registered is refused (a
  // std::logic_error naming it) unless its row extends the lower word, and
  // a row that extends a word nobody registered is refused too; so are rows
  // that could never be dispatched or read (an empty word, one with a blank
  // or a comma, more than nine arguments, no description).
  template <size_t N>
  void Register(const Command (&table)[N]) {
    for (const Command& c : table) Add(c);
  }
  // The handler of a word (exact, with case); null for an unknown word.
  Handler Find(const std::string& word) const {
    const Command* row = Row(word);
    return row ? row->handler : nullptr;
  }
  // The row in force for a word; null for an unknown word.
  const Command* Row(std::string_view word) const;
  size_t Size() const { return rows_.size(); }
  // Every row in force, in the order the words were first registered.
  const std::vector<const Command*>& Rows() const { return rows_; }

 private:
  void Add(const Command& row);
  // Keys view the rows' words, which are string literals.
  std::unordered_map<std::string_view, size_t> index_;  // into rows_
  std::vector<const Command*> rows_;
};

}  // namespace kv
