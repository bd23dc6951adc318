#include "battle/simulation/BattleRandom.h"

#include <bit>

float BattleRandom::NextFloat(float min, float max) {
  // 1.0 to 2.0 from the top 23 bits of the raw value.
  const float unit = std::bit_cast<float>(0x3F800000u | (NextState() >> 9)) - 1.0f;
  return min + (max - min) * unit;
}
