#include "battle/simulation/BattleRandom.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>

namespace {

// Raw values of the first six draws after seeding: the seed stepped once, then each step.
TEST(BattleRandom, GoldenSequencesAfterSeeding) {
  struct Case {
    std::uint32_t seed;
    std::array<std::uint32_t, 6> raws;
  };
  const Case cases[] = {
      {0u, {0u, 0u, 0u, 0u, 0u, 0u}},
      {1u, {0x42021u, 0x4080601u, 0x9dcca8c5u, 0x1255994fu, 0x8ef917d1u, 0x2c6f5bd0u}},
      {0xFFFFFFFFu, {0x3e01fu, 0xfc07fdffu, 0x74bb9843u, 0xf1cc88dau, 0x7a28ee91u, 0x98a550ecu}},
  };
  for (const Case& c : cases) {
    BattleRandom random = BattleRandom::FromSeed(static_cast<std::int32_t>(c.seed));
    EXPECT_EQ(random.State(), c.raws[0]) << "seed " << c.seed;
    for (std::uint32_t raw : c.raws) {
      EXPECT_EQ(random.NextState(), raw) << "seed " << c.seed;
    }
  }
}

// One generator, one draw per row, in order: each row also checks that every draw steps once.
TEST(BattleRandom, NextIntTable) {
  struct Case {
    std::int32_t min, max, expected;
  };
  const Case cases[] = {
      {0, 100, 0},                                   // raw 0x3e01f: tiny, so the bottom of the range
      {5, 5, 5},                                     // empty range: min, and the generator still moves
      {10, 0, 1958451272},                           // max < min: the range is 2^32 - 10
      {-5, 5, 4},                                    // raw 0xf1cc88da: near the top
      {INT32_MIN, INT32_MAX, -97980784},             // the widest range
      {0, 1, 0},                                     // one value only
      {100, -100, 1705115588},                       // min plus the offset wraps
      {INT32_MAX, INT32_MIN, INT32_MAX},             // range 1 from the top
  };
  BattleRandom random = BattleRandom::FromSeed(-1);
  for (const Case& c : cases) {
    EXPECT_EQ(random.NextInt(c.min, c.max), c.expected) << c.min << ".." << c.max;
  }
  EXPECT_EQ(random.State(), 0xb2c487f2u);
}

TEST(BattleRandom, NextFloatTableBitExact) {
  struct Case {
    float min, max;
    std::uint32_t bits;
  };
  const Case cases[] = {
      {0.0f, 1.0f, 0x3f46e574u},  {2.0f, 4.0f, 0x40329504u},  {0.8f, 1.0f, 0x3f6e601cu},
      {-1.0f, 1.0f, 0xbdb71c00u}, {3.0f, 3.0f, 0x40400000u},  {1.0f, 0.0f, 0x3e711fb8u},
  };
  BattleRandom random = BattleRandom::FromSeed(12345);
  for (const Case& c : cases) {
    EXPECT_EQ(std::bit_cast<std::uint32_t>(random.NextFloat(c.min, c.max)), c.bits) << c.min << ".." << c.max;
  }
}

TEST(BattleRandom, ZeroStateStaysZeroAndEveryDrawGivesItsMinimum) {
  BattleRandom random = BattleRandom::FromSeed(0);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(random.NextInt(-7, 100), -7);
    EXPECT_EQ(random.NextFloat(0.25f, 9.0f), 0.25f);
  }
  EXPECT_EQ(random.State(), 0u);
}

TEST(BattleRandom, FloatDrawsStayBelowMaxEvenFromTheTopRawValue) {
  // The largest raw value gives 1 - 2^-23, never 1.
  BattleRandom random(0xFFFFFFFFu);
  EXPECT_EQ(random.NextFloat(0.0f, 1.0f), 1.0f - 0x1p-23f);
}

}  // namespace
