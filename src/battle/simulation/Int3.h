#pragma once

#include <cstdint>

// An integer 3-vector: positions in simulation units (hundredths of a world unit).
struct Int3 {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t z = 0;

  constexpr Int3() = default;
  constexpr Int3(std::int32_t xValue, std::int32_t yValue, std::int32_t zValue) : x(xValue), y(yValue), z(zValue) {}

  static const Int3 zero;

  friend constexpr bool operator==(Int3, Int3) = default;
};

inline constexpr Int3 Int3::zero{};
