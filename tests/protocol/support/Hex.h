/*
 * Converts between hex text and raw byte strings; ToHex writes upper-case pairs split by single
 * spaces, a form FromHex reads back to the same bytes.
 */
#pragma once

#include <cctype>
#include <stdexcept>
#include <string>
#include <string_view>

// Byte strings written the way the schema's examples are: "0A 01 61", spaces optional.
inline std::string FromHex(std::string_view hex) {
  std::string bytes;
  // Holds the first digit of a pair, or -1 when none is pending: "0A" stores 0, then pushes 0 * 16
  // + 10 = 10.
  int high = -1;
  for (char c : hex) {
    if (std::isspace(static_cast<unsigned char>(c))) continue;
    if (!std::isxdigit(static_cast<unsigned char>(c))) throw std::invalid_argument("not hex");
    const int nibble =
        std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : std::toupper(static_cast<unsigned char>(c)) - 'A' + 10;
    if (high < 0) {
      high = nibble;
    } else {
      bytes.push_back(static_cast<char>(high * 16 + nibble));
      high = -1;
    }
  }
  if (high >= 0) throw std::invalid_argument("odd number of hex digits");
  return bytes;
}

inline std::string ToHex(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string hex;
  // Unsigned, so that b >> 4 stays within 0 to 15 for bytes from 0x80 up.
  for (unsigned char b : bytes) {
    if (!hex.empty()) hex.push_back(' ');
    hex.push_back(kDigits[b >> 4]);
    hex.push_back(kDigits[b & 15]);
  }
  return hex;
}
