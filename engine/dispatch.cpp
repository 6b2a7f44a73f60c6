#include "engine/dispatch.h"

#include "engine/engine.h"
#include "engine/errors.h"

namespace kv {

int Call::Int(int i) const { return ParseInt(A(i)); }

int Call::IntOr(int i, int fallback) const { return kv::IntOr(A(i), fallback); }

int Call::RegIndex(int i, bool noNumberIsZero) const {
  int n = noNumberIsZero ? kv::IntOr(A(i), 0) : Int(i);
  if (n < 0 || n >= static_cast<int>(s.regs.size())) FailIndex(n);
  return n;
}

std::string& Call::Reg(int n) const {
  if (n < 0 || n >= static_cast<int>(s.regs.size())) FailIndex(n);
  return s.regs[n];
}

void Call::DispatchFrom(int first) {
  std::array<std::string, 9> moved;
  std::string newWord = A(first);
  for (int k = first + 1, j = 0; k <= 9; ++k, ++j) moved[j] = A(k);
  word = std::move(newWord);
  args = std::move(moved);
  engine.exec.DispatchCommand(*this);
}

}  // namespace kv
