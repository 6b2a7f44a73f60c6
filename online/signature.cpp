/*
 * Wraps libsodium's Ed25519 detached signatures and base64 for the update package. Every key and
 * signature passes through this code as one line of original-alphabet base64, and DecodeBase64 is
 * the one place that turns such text into bytes of an exact size. CheckPackage reads both files
 * and hands their contents to CheckSignature. MakeKeyPair, SignBytes and PublicKeyOf serve the
 * publishing side and share the same encoding.
 */
#include "online/signature.h"

#include <sodium.h>

#include "engine/linefile.h"
#include "engine/strings.h"

namespace kv {

namespace {
bool SodiumReady() {
  // The static runs sodium_init once, on the first call of any function here. A failure (a
  // negative result) is remembered, and every later call then reports false.
  static const bool ready = sodium_init() >= 0;
  return ready;
}
}  // namespace

std::string EncodeBase64(std::string_view bytes) {
  const int variant = sodium_base64_VARIANT_ORIGINAL;
  // The encoded length counts a terminating NUL. 32 bytes give 45, which the resize trims to the
  // 44 characters of a public key; 64 bytes give 88.
  std::string out(sodium_base64_ENCODED_LEN(bytes.size(), variant), '\0');
  sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(bytes.data()),
                    bytes.size(), variant);
  out.resize(out.size() - 1);  // the terminating NUL
  return out;
}

std::optional<std::string> DecodeBase64(std::string_view text, size_t size) {
  const std::string t = Trim(text);
  // Three spare bytes let a text that is slightly too long still decode, and the size comparison
  // then refuses it. A longer text overflows the buffer and makes the decoder fail. An
  // 88-character secret key read as a 32-byte key needs 64 bytes, more than 35, so it is refused.
  std::string out(size + 3, '\0');
  size_t got = 0;
  const char* end = nullptr;
  // No characters are ignored, so the decoder stops at the first one outside the alphabet. An
  // `end` short of the text therefore means junk inside it, such as the hyphen of "chave-errada".
  if (sodium_base642bin(reinterpret_cast<unsigned char*>(out.data()), out.size(), t.data(),
                        t.size(), nullptr, &got, &end, sodium_base64_VARIANT_ORIGINAL) != 0 ||
      end != t.data() + t.size() || got != size)
    return std::nullopt;
  out.resize(size);
  return out;
}

PackageCheck CheckSignature(std::string_view bytes, std::string_view signatureText,
                            const std::string& publicKey) {
  // A blank key is NoKey, kept apart from a malformed one (BadKey). The key is judged before the
  // signature, so a bad key wins over a bad signature.
  if (Trim(publicKey).empty()) return PackageCheck::NoKey;
  const auto key = DecodeBase64(publicKey, crypto_sign_PUBLICKEYBYTES);
  if (!key) return PackageCheck::BadKey;
  const auto sig = DecodeBase64(signatureText, crypto_sign_BYTES);
  if (!sig) return PackageCheck::NoSignature;
  // A library that failed to start verifies nothing, so the package is refused as BadSignature.
  if (!SodiumReady()) return PackageCheck::BadSignature;
  const bool good = crypto_sign_verify_detached(
                        reinterpret_cast<const unsigned char*>(sig->data()),
                        reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                        reinterpret_cast<const unsigned char*>(key->data())) == 0;
  return good ? PackageCheck::Valid : PackageCheck::BadSignature;
}

PackageCheck CheckPackage(const std::string& packagePath, const std::string& signaturePath,
                          const std::string& publicKey, std::string* bytes) {
  // The key is tested before any file is read, so with no key the result is NoKey even when the
  // package is missing.
  if (Trim(publicKey).empty()) return PackageCheck::NoKey;
  std::string package, signature;
  if (!ReadBytes(packagePath, package)) return PackageCheck::NoPackage;
  if (!ReadBytes(signaturePath, signature)) return PackageCheck::NoSignature;
  const PackageCheck check = CheckSignature(package, signature, publicKey);
  // Only a valid check moves the bytes out, so the caller's string keeps its old content on every
  // failure.
  if (check == PackageCheck::Valid && bytes) *bytes = std::move(package);
  return check;
}

std::string PackageCheckText(PackageCheck check) {
  switch (check) {
    case PackageCheck::Valid:
      return "Pacote de atualiza\xE7\xE3o verificado.";
    case PackageCheck::NoKey:
      return "Nenhuma chave de atualiza\xE7\xE3o configurada: a atualiza\xE7\xE3o n\xE3o foi "
             "instalada.";
    case PackageCheck::BadKey:
      return "A chave de atualiza\xE7\xE3o configurada \xE9 inv\xE1lida: a atualiza\xE7\xE3o "
             "n\xE3o foi instalada.";
    case PackageCheck::NoPackage:
      return "Pacote de atualiza\xE7\xE3o n\xE3o encontrado.";
    case PackageCheck::NoSignature:
      return "Pacote de atualiza\xE7\xE3o sem assinatura: n\xE3o foi instalado.";
    case PackageCheck::BadSignature:
      return "Assinatura do pacote de atualiza\xE7\xE3o inv\xE1lida: n\xE3o foi instalado.";
  }
  // Reached only for a value outside the enumerators, which gets an empty text.
  return {};
}

KeyPair MakeKeyPair() {
  SodiumReady();
  unsigned char pk[crypto_sign_PUBLICKEYBYTES], sk[crypto_sign_SECRETKEYBYTES];
  crypto_sign_keypair(pk, sk);
  KeyPair pair{EncodeBase64({reinterpret_cast<char*>(pk), sizeof pk}),
               EncodeBase64({reinterpret_cast<char*>(sk), sizeof sk})};
  // Wipes the stack copy of the secret key; the returned pair still holds it in base64.
  sodium_memzero(sk, sizeof sk);
  return pair;
}

std::optional<std::string> SignBytes(std::string_view bytes, std::string_view secretKey) {
  // Decoding to exactly 64 bytes refuses a public key (44 characters, 32 bytes) and an empty text.
  auto sk = DecodeBase64(secretKey, crypto_sign_SECRETKEYBYTES);
  if (!sk || !SodiumReady()) return std::nullopt;
  unsigned char sig[crypto_sign_BYTES];
  crypto_sign_detached(sig, nullptr, reinterpret_cast<const unsigned char*>(bytes.data()),
                       bytes.size(), reinterpret_cast<const unsigned char*>(sk->data()));
  sodium_memzero(sk->data(), sk->size());
  return EncodeBase64({reinterpret_cast<char*>(sig), sizeof sig});
}

std::optional<std::string> PublicKeyOf(std::string_view secretKey) {
  auto sk = DecodeBase64(secretKey, crypto_sign_SECRETKEYBYTES);
  if (!sk || !SodiumReady()) return std::nullopt;
  unsigned char pk[crypto_sign_PUBLICKEYBYTES];
  // libsodium's 64-byte secret key holds the public key in its second half, and this call copies
  // it out.
  crypto_sign_ed25519_sk_to_pk(pk, reinterpret_cast<const unsigned char*>(sk->data()));
  sodium_memzero(sk->data(), sk->size());
  return EncodeBase64({reinterpret_cast<char*>(pk), sizeof pk});
}

}  // namespace kv
