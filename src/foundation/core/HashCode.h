#pragma once

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>

#include "foundation/balance/SharedList.h"

namespace Core {

// The records' hash: h = hash of the first field, then h = h * 397 ^ hash of the next, wrapping at
// 32 bits. It only has to agree with equality (texts by value, lists by identity); nothing stores it.
class HashCode {
 public:
  static std::uint32_t Of(bool v) { return v ? 1u : 0u; }
  static std::uint32_t Of(int v) { return static_cast<std::uint32_t>(v); }
  static std::uint32_t Of(std::uint32_t v) { return v; }
  static std::uint32_t Of(std::int64_t v) {
    const auto u = static_cast<std::uint64_t>(v);
    return static_cast<std::uint32_t>(u) ^ static_cast<std::uint32_t>(u >> 32);
  }
  // Equal floats hash alike: every NaN is one value, and -0 equals +0.
  static std::uint32_t Of(float v) {
    if (std::isnan(v)) return 0x7FC00000u;
    if (v == 0.0f) return 0u;
    return std::bit_cast<std::uint32_t>(v);
  }
  // An empty text stands for an absent one and hashes as 0.
  static std::uint32_t Of(const std::string& v) {
    return v.empty() ? 0u : static_cast<std::uint32_t>(std::hash<std::string>{}(v));
  }
  // Lists by identity; an absent list hashes as 0.
  template <class T>
  static std::uint32_t Of(const SharedList<T>& v) {
    return v.IsAbsent() ? 0u : static_cast<std::uint32_t>(v.IdentityHash());
  }
  template <class E>
    requires std::is_enum_v<E>
  static std::uint32_t Of(E v) {
    return static_cast<std::uint32_t>(static_cast<std::underlying_type_t<E>>(v));
  }
  // A nested record brings its own hash.
  template <class R>
    requires requires(const R& r) { r.GetHashCode(); }
  static std::uint32_t Of(const R& v) {
    return static_cast<std::uint32_t>(v.GetHashCode());
  }

  template <class First, class... Rest>
  static int Combine(const First& first, const Rest&... rest) {
    std::uint32_t h = Of(first);
    ((h = h * 397u ^ Of(rest)), ...);
    return static_cast<int>(h);
  }
};

}  // namespace Core
