#pragma once
#include <string>

namespace kv {

// Writes the demo game's pictures and sounds into `folder`; 0 on success.
int MakeDemoAssets(const std::string& folder);

}  // namespace kv
