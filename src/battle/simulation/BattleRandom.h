#pragma once

#include <cstdint>

// The battle's random generator: 32-bit xorshift (13, 17, 5). Every client of a battle holds the
// same state at the same tick, so it is drawn from only where the rules draw. A draw returns a value
// made from the state before its step.
class BattleRandom {
 public:
  constexpr BattleRandom() = default;
  constexpr explicit BattleRandom(std::uint32_t state) : _state(state) {}

  // The generator a battle starts with: the seed's bits stepped once. A seed of 0 stays 0 for good.
  static constexpr BattleRandom FromSeed(std::int32_t seed) {
    BattleRandom random(static_cast<std::uint32_t>(seed));
    random.NextState();
    return random;
  }

  constexpr std::uint32_t State() const { return _state; }

  // The state before the step; the state moves on.
  constexpr std::uint32_t NextState() {
    const std::uint32_t raw = _state;
    _state ^= _state << 13;
    _state ^= _state >> 17;
    _state ^= _state << 5;
    return raw;
  }

  // In [min, max); min when max equals min. max < min takes max - min as an unsigned range and
  // wraps min plus the offset in 32 bits.
  constexpr std::int32_t NextInt(std::int32_t min, std::int32_t max) {
    const std::uint32_t range = static_cast<std::uint32_t>(max) - static_cast<std::uint32_t>(min);
    const auto offset = static_cast<std::uint32_t>((std::uint64_t{NextState()} * range) >> 32);
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(min) + offset);
  }

  // In [min, max), in steps of (max - min) / 2^23; single precision throughout.
  float NextFloat(float min, float max);

  friend constexpr bool operator==(BattleRandom, BattleRandom) = default;

 private:
  std::uint32_t _state = 0;
};
