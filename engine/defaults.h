#pragma once
// The built-in definitions (101 lines) and initial registers (281 lines).
#include "engine/strings.h"

namespace kv {

const Lines& BuiltinDefs();
const Lines& BuiltinRegs();

}  // namespace kv
