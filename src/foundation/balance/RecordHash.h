#pragma once

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>

// Equality and hashing helpers of the value records: h = h × 397 XOR next, in wrapping 32-bit
// arithmetic; floats compare by value with two not-a-number values equal.
namespace RecordHash {

constexpr std::uint32_t Combine(std::uint32_t hash, std::uint32_t next) { return (hash * 397u) ^ next; }

inline std::uint32_t Of(int value) { return static_cast<std::uint32_t>(value); }
inline std::uint32_t Of(bool value) { return value ? 1u : 0u; }
inline std::uint32_t Of(float value) {
  if (std::isnan(value)) return 0x7fc00000u;
  return value == 0.0f ? 0u : std::bit_cast<std::uint32_t>(value);  // -0 equals +0
}
inline std::uint32_t Of(const std::string& value) {
  return static_cast<std::uint32_t>(std::hash<std::string>{}(value));
}
template <class Enum>
  requires std::is_enum_v<Enum>
std::uint32_t Of(Enum value) {
  return static_cast<std::uint32_t>(value);
}

template <class First, class... Rest>
std::uint32_t All(const First& first, const Rest&... rest) {
  std::uint32_t hash = Of(first);
  ((hash = Combine(hash, Of(rest))), ...);
  return hash;
}

inline bool SameFloat(float a, float b) { return a == b || (std::isnan(a) && std::isnan(b)); }

}  // namespace RecordHash
