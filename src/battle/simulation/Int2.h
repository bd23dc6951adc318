#pragma once

#include <cstdint>

// An integer 2-vector: a lane's lowest and highest x in simulation units.
struct Int2 {
  std::int32_t x = 0;
  std::int32_t y = 0;

  constexpr Int2() = default;
  constexpr Int2(std::int32_t xValue, std::int32_t yValue) : x(xValue), y(yValue) {}

  friend constexpr bool operator==(Int2, Int2) = default;
};
