#pragma once
#include <string>

namespace kv {

// Writes the package's icons, kelvoria-48.png, kelvoria-128.png and
// kelvoria-256.png, into `out`, drawn from the picture of the lit
// lighthouse of the demo game in `game`; 0 on success. The committed
// copies live in dist/icons/ (tools/make-package-art).
int MakePackageIcons(const std::string& game, const std::string& out);

}  // namespace kv
