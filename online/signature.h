#pragma once
// The publisher's signature on the update package: a detached Ed25519
// signature (libsodium) of the package's bytes. The game program checks it
// before it hands the package to the updater, and the updater checks it
// again before it installs, so only a package signed by the game's
// publisher is ever run.
//
// The public key is the setting `update_key`: 32 bytes in base64, 44
// characters. The signature file holds the 64-byte signature in base64 on
// one line. The secret key file (made by "kvtool keygen") holds the 64-byte
// secret key in base64 on one line.
#include <optional>
#include <string>
#include <string_view>

namespace kv {

enum class PackageCheck {
  Valid,
  NoKey,         // no public key set: no update installs
  BadKey,        // the key setting is not a 32-byte base64 key
  NoPackage,     // the package cannot be read
  NoSignature,   // the signature file is missing, empty or not a signature
  BadSignature,  // the signature does not belong to these bytes and this key
};

// Checks the package file against its signature file. On Valid, `bytes`
// (when given) holds the package exactly as checked, so that the install
// writes those bytes and not a file that may have changed since.
PackageCheck CheckPackage(const std::string& packagePath, const std::string& signaturePath,
                          const std::string& publicKey, std::string* bytes = nullptr);
// The same for bytes in memory and the signature file's text.
PackageCheck CheckSignature(std::string_view bytes, std::string_view signatureText,
                            const std::string& publicKey);
// What the player reads when the check fails (Windows-1252).
std::string PackageCheckText(PackageCheck check);

struct KeyPair {
  std::string publicKey;  // base64, 44 characters
  std::string secretKey;  // base64 of the 64-byte secret key
};
KeyPair MakeKeyPair();
// The signature text (base64, one line, no line end) of `bytes`; nothing
// when the secret key text is not a secret key.
std::optional<std::string> SignBytes(std::string_view bytes, std::string_view secretKey);
// The public key (base64) of a secret key text; nothing when it is not one.
std::optional<std::string> PublicKeyOf(std::string_view secretKey);

std::string EncodeBase64(std::string_view bytes);
// Base64 of exactly `size` bytes (blanks and line ends around it ignored).
std::optional<std::string> DecodeBase64(std::string_view text, size_t size);

}  // namespace kv
