/*
 * Wraps OpenSSL's random, hash and HMAC calls so that a failure becomes a CryptoError instead of
 * an unchecked return code. The text overloads and the hex helpers build on the byte versions, and
 * no state is kept between calls.
 */
#include "platform/sdk/Crypto.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <algorithm>
#include <climits>

namespace sdk {

std::vector<std::uint8_t> Crypto::RandomBytes(std::size_t count) {
  std::vector<std::uint8_t> bytes(count);
  FillRandom(bytes);
  return bytes;
}

void Crypto::FillRandom(std::span<std::uint8_t> bytes) {
  while (!bytes.empty()) {
    // RAND_bytes takes its length as an int, so a larger span is filled in chunks; an empty span
    // makes no call.
    const std::size_t chunk = std::min<std::size_t>(bytes.size(), INT_MAX);
    if (RAND_bytes(bytes.data(), static_cast<int>(chunk)) != 1) {
      throw CryptoError("the cryptographic random source failed");
    }
    bytes = bytes.subspan(chunk);
  }
}

Crypto::Digest Crypto::Sha256(std::span<const std::uint8_t> data) {
  Digest digest{};
  unsigned int length = 0;
  // The written length is checked too, so a digest that does not fill all 32 bytes is never
  // returned.
  if (EVP_Digest(data.data(), data.size(), digest.data(), &length, EVP_sha256(), nullptr) != 1 ||
      length != digest.size()) {
    throw CryptoError("SHA-256 failed");
  }
  return digest;
}

Crypto::Digest Crypto::Sha256(std::string_view data) {
  return Sha256(std::span(reinterpret_cast<const std::uint8_t*>(data.data()), data.size()));
}

std::string Crypto::Sha256Hex(std::string_view data) { return ToHex(Sha256(data)); }

Crypto::Digest Crypto::HmacSha256(std::string_view key, std::string_view data) {
  // HMAC takes the key length as an int; without this check the cast below could pass a wrong
  // length.
  if (key.size() > INT_MAX) throw CryptoError("HMAC key too long");
  Digest digest{};
  unsigned int length = 0;
  // An empty key still needs a non-null pointer, or OpenSSL reports a failure.
  static const char empty = 0;
  const void* keyBytes = key.empty() ? &empty : key.data();
  if (HMAC(EVP_sha256(), keyBytes, static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(data.data()),
           data.size(), digest.data(), &length) == nullptr ||
      length != digest.size()) {
    throw CryptoError("HMAC-SHA256 failed");
  }
  return digest;
}

std::string Crypto::ToHex(std::span<const std::uint8_t> bytes) {
  static constexpr char digits[] = "0123456789abcdef";
  std::string text;
  text.reserve(bytes.size() * 2);
  for (const std::uint8_t byte : bytes) {
    // High half first, so the byte 0x0a becomes "0a" and each byte gives two digits.
    text += digits[byte >> 4];
    text += digits[byte & 0x0f];
  }
  return text;
}

bool Crypto::ConstantTimeEquals(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b) {
  // The sizes are compared first, so CRYPTO_memcmp never reads past the shorter span.
  return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace sdk
