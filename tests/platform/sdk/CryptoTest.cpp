/*
 * Checks the digests against published vectors, random bytes for length and freshness, and the
 * byte comparison for equal, differing, shorter and empty input.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/sdk/Crypto.h"

namespace {

using sdk::Crypto;

TEST(Crypto, DigestsMatchTheStandardVectors) {
  EXPECT_EQ(Crypto::Sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_EQ(Crypto::Sha256Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  // RFC 4231, test case 2.
  EXPECT_EQ(Crypto::ToHex(Crypto::HmacSha256("Jefe", "what do ya want for nothing?")),
            "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
  EXPECT_EQ(Crypto::HmacSha256("", "data").size(), 32u) << "an empty key is still a key to HMAC";
}

TEST(Crypto, RandomBytesAreFreshEachTime) {
  EXPECT_TRUE(Crypto::RandomBytes(0).empty());
  // The set drops duplicates, so eight entries mean that all eight draws differed. With 16 random
  // bytes an accidental repeat is too unlikely to matter.
  std::set<std::vector<std::uint8_t>> seen;
  for (int i = 0; i < 8; ++i) {
    const auto bytes = Crypto::RandomBytes(16);
    ASSERT_EQ(bytes.size(), 16u);
    seen.insert(bytes);
  }
  EXPECT_EQ(seen.size(), 8u);
}

TEST(Crypto, ConstantTimeEqualsComparesLengthAndBytes) {
  const std::vector<std::uint8_t> a{1, 2, 3};
  EXPECT_TRUE(Crypto::ConstantTimeEquals(a, std::vector<std::uint8_t>{1, 2, 3}));
  EXPECT_FALSE(Crypto::ConstantTimeEquals(a, std::vector<std::uint8_t>{1, 2, 4}));
  // A matching prefix is not enough; the lengths must agree too.
  EXPECT_FALSE(Crypto::ConstantTimeEquals(a, std::vector<std::uint8_t>{1, 2}));
  EXPECT_TRUE(Crypto::ConstantTimeEquals({}, {}));
}

}  // namespace
