#pragma once

#include <cstdint>

namespace eng {

// The general uniform generator (xoshiro256**): hands, the bot and anything else that no other client
// needs to agree on. Never the battle's synchronised generator. The same seed gives the same sequence
// on every platform: no standard-library distributions are involved.
class Random {
 public:
  // Seeded from the operating system.
  Random();
  explicit Random(std::uint64_t seed) { Seed(seed); }

  void Seed(std::uint64_t seed);

  // Uniform in [minInclusive, maxExclusive); minInclusive when maxExclusive <= minInclusive.
  int Range(int minInclusive, int maxExclusive);
  // Uniform in [minInclusive, maxInclusive], either order.
  float Range(float minInclusive, float maxInclusive);
  // Uniform in [0, 1], both ends included.
  float Value();
  std::uint64_t NextUInt64();

  // The process-wide generator, seeded from the operating system. Main thread only.
  static Random& General();

 private:
  std::uint32_t NextUInt32() { return static_cast<std::uint32_t>(NextUInt64() >> 32); }

  std::uint64_t _state[4] = {};
};

}  // namespace eng
