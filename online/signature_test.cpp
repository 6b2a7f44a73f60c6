// The publisher's signature on the update package: only the signature of
// these very bytes by the configured key lets a package through.
#include "online/signature.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "engine/test_engine.h"
#include "online/publish.h"

namespace kv {
namespace {

using testing::ReadAll;
using testing::ScratchFolder;

// Every case writes fresh package and signature files and checks them through CheckPackage, the
// path the program uses. A sentinel string must change only on Valid.
TEST(Signatures, OnlyThePublishersSignatureOfThesePackageBytesIsValid) {
  ScratchFolder dir;
  // The second pair gives a real signature by a key other than the configured one.
  const KeyPair publisher = MakeKeyPair(), other = MakeKeyPair();
  const std::string package =
      "\x7F"
      "ELF novo programa " +
      std::string(5000, '\x90');
  const std::string otherPackage = package + "!";
  // Signed once; the cases pass this text as it is, with a line end, cut short, or with bytes
  // appended.
  const std::string good = *SignBytes(package, publisher.secretKey);
  std::string flipped = package;
  // The length stays the same and one bit of byte 100 changes, so only the signature can notice.
  flipped[100] ^= 0x01;

  struct Case {
    const char* what;
    std::string bytes;
    std::optional<std::string> signatureFile;  // nothing: no file
    std::string key;
    PackageCheck result;
  } cases[] = {
      {"valid", package, good, publisher.publicKey, PackageCheck::Valid},
      {"valid, with the line end of the file", package, good + "\r\n", publisher.publicKey,
       PackageCheck::Valid},
      {"a flipped byte in the package", flipped, good, publisher.publicKey,
       PackageCheck::BadSignature},
      {"the signature of another package", package, *SignBytes(otherPackage, publisher.secretKey),
       publisher.publicKey, PackageCheck::BadSignature},
      {"signed with another key", package, *SignBytes(package, other.secretKey),
       publisher.publicKey, PackageCheck::BadSignature},
      {"no signature file", package, std::nullopt, publisher.publicKey, PackageCheck::NoSignature},
      {"an empty signature file", package, "", publisher.publicKey, PackageCheck::NoSignature},
      {"a truncated signature", package, good.substr(0, 60), publisher.publicKey,
       PackageCheck::NoSignature},
      {"a signature with bytes appended", package, good + "AAAA", publisher.publicKey,
       PackageCheck::NoSignature},
      {"no key set", package, good, "", PackageCheck::NoKey},
      {"a key that is no key", package, good, "chave-errada", PackageCheck::BadKey},
      {"the secret key given as the key", package, good, publisher.secretKey, PackageCheck::BadKey},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SaveBytes(dir / "kelvoria.zpp", c.bytes);
    // The previous case's signature file is removed first, so a case without one really has none.
    RemoveFile(dir / "kelvoria.zpp.sig");
    if (c.signatureFile) SaveBytes(dir / "kelvoria.zpp.sig", *c.signatureFile);
    // Any write on a failed check would show up as a mismatch with this sentinel.
    std::string checked = "untouched";
    EXPECT_EQ(CheckPackage(dir / "kelvoria.zpp", dir / "kelvoria.zpp.sig", c.key, &checked),
              c.result);
    // The bytes handed on are the bytes checked, and only when they passed.
    EXPECT_EQ(checked, c.result == PackageCheck::Valid ? c.bytes : "untouched");
  }
  // The key is set, so the missing package decides the result; the signature file left by the last
  // case is never read.
  EXPECT_EQ(CheckPackage(dir / "none.zpp", dir / "kelvoria.zpp.sig", publisher.publicKey),
            PackageCheck::NoPackage);
  // The player must be able to tell a bad signature from a missing key.
  EXPECT_NE(PackageCheckText(PackageCheck::BadSignature), PackageCheckText(PackageCheck::NoKey));
}

TEST(Signatures, KeysHaveTheirFixedSizes) {
  const KeyPair k = MakeKeyPair();
  // 32 bytes in base64 are 44 characters: ten full groups of three bytes make 40, and the last two
  // bytes make four with one pad.
  EXPECT_EQ(k.publicKey.size(), 44u);
  EXPECT_EQ(DecodeBase64(k.publicKey, 32)->size(), 32u);
  EXPECT_EQ(DecodeBase64(k.secretKey, 64)->size(), 64u);
  EXPECT_EQ(PublicKeyOf(k.secretKey), k.publicKey);
  // A 64-byte signature is 88 characters: 21 full groups make 84, and the last byte makes four
  // with two pads.
  EXPECT_EQ(SignBytes("x", k.secretKey)->size(), 88u);
  // Only a secret key signs.
  EXPECT_EQ(SignBytes("x", k.publicKey), std::nullopt);
  EXPECT_EQ(SignBytes("x", ""), std::nullopt);
  EXPECT_EQ(PublicKeyOf(k.publicKey), std::nullopt);
}

TEST(Keygen, TheSecretKeyFileIsTheOwnersAndNeverReplaced) {
  ScratchFolder dir;
  std::string publicKey, error;
  ASSERT_TRUE(WriteNewKey(dir / "editora.key", publicKey, error)) << error;
  struct stat st;
  ASSERT_EQ(stat((dir / "editora.key").c_str(), &st), 0);
  // Only the owner may read or write the secret key.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(PublicKeyOf(ReadAll(dir / "editora.key")), publicKey);

  const std::string before = ReadAll(dir / "editora.key");
  std::string again;
  // A second key at the same path fails, names the file, keeps the first key and hands back no
  // public key.
  EXPECT_FALSE(WriteNewKey(dir / "editora.key", again, error));
  EXPECT_NE(error.find("editora.key"), std::string::npos) << error;
  EXPECT_EQ(ReadAll(dir / "editora.key"), before);
  EXPECT_EQ(again, "");
}

}  // namespace
}  // namespace kv
