/*
 * Implements Call's argument helpers and the Dispatch catalogue of command rows. Every conversion
 * of Call goes through Converted, so a failed conversion is named with its argument and word.
 * RegIndex checks the range inside the conversion for the same reason. Dispatch::Add checks each
 * row, then either appends it with a map entry from its word to its position, or for an
 * Extends::Lower row replaces the earlier row in that same position, so Rows keeps the order of
 * first registration.
 */
#include "engine/dispatch.h"

#include <stdexcept>

#include "engine/engine.h"
#include "engine/errors.h"

namespace kv {

int Call::Int(int i) const {
  return Converted(i, [](const std::string& text) { return ParseInt(text); });
}

int Call::IntOr(int i, int fallback) const { return kv::IntOr(A(i), fallback); }

int Call::RegIndex(int i, bool noNumberIsZero) const {
  return Converted(i, [this, noNumberIsZero](const std::string& text) {
    // With noNumberIsZero a text such as "x" reads as register 0; without it the conversion error
    // is thrown and named.
    int n = noNumberIsZero ? kv::IntOr(text, 0) : ParseInt(text);
    if (n < 0 || n >= static_cast<int>(s.regs.size())) FailIndex(n);
    return n;
  });
}

std::string& Call::Reg(int n) const {
  if (n < 0 || n >= static_cast<int>(s.regs.size())) FailIndex(n);
  return s.regs[n];
}

void Call::DispatchFrom(int first) {
  std::array<std::string, 9> moved;
  std::string newWord = A(first);
  // The word is copied out first because args is overwritten next. For "if= 3,8,reg=,x,y" and
  // first 3, the word becomes "reg=" with arguments "x","y", and the rest stay empty.
  for (int k = first + 1, j = 0; k <= 9; ++k, ++j) moved[j] = A(k);
  word = std::move(newWord);
  args = std::move(moved);
  engine.exec.DispatchCommand(*this);
}

namespace {
[[noreturn]] void Refuse(const Command& row, const std::string& why) {
  throw std::logic_error("command word \"" + std::string(row.word) + "\": " + why);
}
}  // namespace

void Dispatch::Add(const Command& row) {
  // A null word is treated as empty and refused below.
  const std::string_view word = row.word ? row.word : "";
  if (word.empty() || word.find_first_of(" ,") != std::string_view::npos)
    Refuse(row, "a command word is one word without blanks or commas");
  if (!row.handler) Refuse(row, "the row has no handler");
  if (!row.description || !*row.description) Refuse(row, "the row has no description");
  for (const Form& form : row.shape.forms())
    if (form.args.size() > 9) Refuse(row, "a command line has at most nine arguments");

  auto it = index_.find(word);
  if (it == index_.end()) {
    if (row.extends == Extends::Lower)
      Refuse(row, "the row extends a lower table's word, but no table registered it before");
    index_.emplace(word, rows_.size());
    rows_.push_back(&row);
    return;
  }
  if (row.extends != Extends::Lower)
    Refuse(row, "registered twice; a row that takes over a lower table's word says so");
  // The map entry keeps its position, so the extending row takes the lower row's place in rows_.
  rows_[it->second] = &row;
}

const Command* Dispatch::Row(std::string_view word) const {
  auto it = index_.find(word);
  return it == index_.end() ? nullptr : rows_[it->second];
}

}  // namespace kv
