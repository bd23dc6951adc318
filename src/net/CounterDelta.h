#pragma once

#include <cstdint>

// newValue minus oldValue for the player's counters, wrapping as 32-bit counters do: the server's
// values may lie anywhere in range, and a difference out of range must not overflow.
constexpr int CounterDelta(int newValue, int oldValue) {
  return static_cast<int>(static_cast<std::uint32_t>(newValue) - static_cast<std::uint32_t>(oldValue));
}
