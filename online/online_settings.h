#pragma once
// The settings of "kelvoria.cfg" that the network and the update use, read
// from the same key = value file as the program's other settings (see
// shell/SETTINGS.md). A missing file, key or empty value keeps the default.
#include <cstdint>
#include <string>

namespace kv {

struct OnlineSettings {
  // The publisher's Ed25519 public key in base64; with none, no update installs.
  std::string updateKey;
  // Largest answer accepted from the server, in bytes (setting
  // `download_limit_mib`, in MiB).
  int64_t downloadLimit = int64_t{64} << 20;
};

OnlineSettings ReadOnlineSettings(const std::string& path);

}  // namespace kv
