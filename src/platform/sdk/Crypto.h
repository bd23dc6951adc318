#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace sdk {

// The platform's cryptographic source failed; the message never holds key material.
class CryptoError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Cryptographic helpers over OpenSSL. Safe to call from any thread.
class Crypto {
 public:
  using Digest = std::array<std::uint8_t, 32>;

  // Bytes from the operating system's cryptographic random source. Throws CryptoError.
  static std::vector<std::uint8_t> RandomBytes(std::size_t count);
  static void FillRandom(std::span<std::uint8_t> bytes);

  static Digest Sha256(std::span<const std::uint8_t> data);
  static Digest Sha256(std::string_view data);
  // Lower-case hexadecimal, 64 characters.
  static std::string Sha256Hex(std::string_view data);
  static Digest HmacSha256(std::string_view key, std::string_view data);

  static std::string ToHex(std::span<const std::uint8_t> bytes);
  // Compares in time that depends only on the lengths.
  static bool ConstantTimeEquals(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b);
};

}  // namespace sdk
