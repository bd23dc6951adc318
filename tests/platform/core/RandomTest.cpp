/*
 * Checks Random for exact sequences from known seeds, for bounds, for an even spread and for the
 * single shared generator. Most tests fix the seed, so they draw the same numbers on each run and
 * cannot fail by chance. Int ranges leave out their maximum, while float ranges may include both
 * ends.
 */
#include <gtest/gtest.h>

#include <array>
#include <climits>

#include "platform/core/Random.h"

using eng::Random;

namespace {

TEST(Random, SequencesArePinnedToTheSeed) {
  // xoshiro256** seeded through SplitMix64: other builds and platforms must draw the same.
  Random random(42);
  EXPECT_EQ(0x15780b2e0c2ec716ull, random.NextUInt64());
  EXPECT_EQ(0x6104d9866d113a7eull, random.NextUInt64());
  random.Seed(0);
  EXPECT_EQ(0x99ec5f36cb75f2b4ull, random.NextUInt64());

  random.Seed(7);
  std::array<int, 8> draws{};
  for (int& d : draws) d = random.Range(0, 10);
  EXPECT_EQ((std::array<int, 8>{7, 2, 8, 9, 9, 8, 0, 1}), draws);
  random.Seed(7);
  // Range(-3, 3) has six possible results, -3 to 2; 3 itself is never drawn.
  for (int& d : draws) d = random.Range(-3, 3);
  EXPECT_EQ((std::array<int, 8>{1, -2, 2, 2, 2, 2, -3, -3}), draws);
}

TEST(Random, IntRangeStaysInBounds) {
  struct Case {
    int min;
    int max;
  };
  // The full int range is 4294967295 values wide, more than an int can hold, so computing max -
  // min in int would overflow. {0, 1} and {INT_MAX - 1, INT_MAX} leave just one possible value.
  const Case cases[] = {{0, 1}, {0, 2}, {-5, 5}, {INT_MIN, INT_MAX}, {INT_MAX - 1, INT_MAX}, {INT_MIN, INT_MIN + 3}};
  Random random(1);
  for (const auto& c : cases) {
    for (int i = 0; i < 2000; ++i) {
      const int v = random.Range(c.min, c.max);
      ASSERT_GE(v, c.min) << c.min << ".." << c.max;
      ASSERT_LT(v, c.max) << c.min << ".." << c.max;
    }
  }
}

TEST(Random, EmptyIntRangeGivesItsMinimum) {
  Random random(3);
  EXPECT_EQ(4, random.Range(4, 4));
  // A reversed int range counts as empty and gives the first argument; the bounds are not swapped.
  EXPECT_EQ(4, random.Range(4, -10));
  EXPECT_EQ(INT_MAX, random.Range(INT_MAX, INT_MIN));
}

TEST(Random, IntRangeIsUniform) {
  Random random(11);
  std::array<int, 6> counts{};
  constexpr int kDraws = 60000;
  for (int i = 0; i < kDraws; ++i) ++counts[static_cast<std::size_t>(random.Range(0, 6))];
  // Each value is expected 10000 times, give or take 500.
  for (const int count : counts) EXPECT_NEAR(kDraws / 6, count, kDraws / 6 / 20);
}

TEST(Random, FloatsStayInTheirInclusiveRange) {
  Random random(5);
  for (int i = 0; i < 5000; ++i) {
    const float v = random.Value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    const float r = random.Range(0.1f, 0.7f);
    ASSERT_GE(r, 0.1f);
    ASSERT_LE(r, 0.7f);
    // Unlike int ranges, a reversed float range still draws between its two ends.
    const float reversed = random.Range(2.0f, -2.0f);
    ASSERT_GE(reversed, -2.0f);
    ASSERT_LE(reversed, 2.0f);
  }
  EXPECT_EQ(3.5f, random.Range(3.5f, 3.5f));
}

TEST(Random, GeneralIsOneGenerator) {
  EXPECT_EQ(&Random::General(), &Random::General());
  // Two unseeded generators start apart.
  Random a;
  Random b;
  EXPECT_NE(a.NextUInt64(), b.NextUInt64());
}

}  // namespace
