/*
 * Pins down the conversions between seconds and ticks and between float world positions and
 * integer simulation units, then the distances and move durations built on them. TimeToTick and
 * ToSimulation scale in single precision and round halves to even, whereas TickToTime rounds up.
 * Results too large for an int are clamped, and a change in any of these rules shows up as a table
 * row that is off by one.
 */
#include "battle/simulation/BattleUtils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "battle/simulation/components/ParameterComponent.h"

namespace {

TEST(BattleUtils, TimeToTickRoundsTheSinglePrecisionProductHalvesToEven) {
  struct Case {
    int tickPerSecond;
    float seconds;
    int ticks;
  };
  // Halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. The precision matters too:
  // 0.35f lies slightly below 0.35, so a double product would stay under 3.5 and give 3, while the
  // float product becomes exactly 3.5 and gives 4.
  const Case cases[] = {
      {5, 0.5f, 2},      // 2.5
      {7, 0.5f, 4},      // 3.5
      {10, 0.25f, 2},    // 2.5
      {10, 0.35f, 4},    // 0.35f × 10 is exactly 3.5 in single precision
      {10, 0.05f, 0},    // 0.5
      {10, 0.15f, 2},    // 1.5
      {20, 0.075f, 2},   // 1.5
      {20, -0.125f, -2}, // -2.5
      {20, 1.0f, 20},
      {20, 5.0f, 100},
      {20, 0.0f, 0},
      {0, 5.0f, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BattleUtils::TimeToTick(c.tickPerSecond, c.seconds), c.ticks)
        << c.seconds << " s at " << c.tickPerSecond << " ticks per second";
  }
}

TEST(BattleUtils, TickToTimeIsWholeSecondsRoundedUp) {
  struct Case {
    int tickPerSecond;
    int ticks;
    int seconds;
  };
  // Up means toward positive infinity: 21 ticks at 20 per second are 1.05 s and give 2, but -21
  // ticks are -1.05 s and give -1, and -1 tick gives 0.
  const Case cases[] = {
      {20, 0, 0},   {20, 1, 1},    {2, 1, 1},     {20, 20, 1},  {20, 21, 2},
      {20, -1, 0},  {20, -20, -1}, {20, -21, -1}, {3, 10, 4},   {7, 700, 100},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BattleUtils::TickToTime(c.tickPerSecond, c.ticks), c.seconds)
        << c.ticks << " ticks at " << c.tickPerSecond << " ticks per second";
  }
}

TEST(BattleUtils, ToSimulationRoundsHundredthsHalvesToEven) {
  struct Case {
    float world;
    int simulation;
  };
  // The 12.345f row depends on single precision: the product becomes exactly 1234.5 and goes to
  // the even 1234, while a double product would stay just above the half and give 1235.
  const Case cases[] = {
      {0.075f, 8},    // 7.5000005 in single precision
      {0.005f, 0},    // exactly 0.5
      {0.015f, 2},    // 1.5
      {0.025f, 2},    // 2.5
      {0.125f, 12},   // 12.5
      {-0.125f, -12}, // -12.5
      {-0.025f, -2},  // -2.5
      {12.345f, 1234},
      {1.5f, 150},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BattleUtils::ToSimulation(c.world), c.simulation) << c.world;
  }
  const Int3 p = BattleUtils::ToSimulation(eng::Vector3(0.125f, -0.025f, 1.5f));
  EXPECT_EQ(p, Int3(12, -2, 150));
}

// Converting a float outside the int range is undefined in C++, so the clamp and the test for
// not-a-number have to come before the cast.
TEST(BattleUtils, ValuesOutsideTheIntRangeSaturateInsteadOfOverflowing) {
  constexpr float inf = std::numeric_limits<float>::infinity();
  EXPECT_EQ(BattleUtils::ToSimulation(1e30f), std::numeric_limits<int>::max());
  EXPECT_EQ(BattleUtils::ToSimulation(-inf), std::numeric_limits<int>::min());
  EXPECT_EQ(BattleUtils::ToSimulation(std::nanf("")), 0);
  EXPECT_EQ(BattleUtils::TimeToTick(20, 1e30f), std::numeric_limits<int>::max());
  EXPECT_EQ(BattleUtils::TickToTime(0, 5), std::numeric_limits<int>::max());  // 5 / 0: infinity
  EXPECT_EQ(BattleUtils::TickToTime(0, 0), 0);                                 // 0 / 0: not a number
}

TEST(BattleUtils, ToWorldDividesInFloat) {
  EXPECT_EQ(BattleUtils::ToWorld(150), 1.5f);
  // Exact equality holds because -7 and 100 are exact floats and the division gives the float
  // nearest to -0.07. Multiplying by 0.01f need not give the same.
  EXPECT_EQ(BattleUtils::ToWorld(-7), -0.07f);
  const eng::Vector3 v = BattleUtils::ToWorld(Int3(100, -250, 1));
  EXPECT_TRUE(v.Equals({1.0f, -2.5f, 0.01f}));
}

// In the extreme case the difference is 2^32 - 1, which wraps to -1 in 32 bits, and its absolute
// value is the 1 expected.
TEST(BattleUtils, DistanceIsAlongXOnly) {
  EXPECT_EQ(BattleUtils::DistanceTo({100, 5, 9}, {100, -70, 3}), 0);
  EXPECT_EQ(BattleUtils::DistanceTo({-300, 0, 0}, {450, 1, 1}), 750);
  EXPECT_EQ(BattleUtils::DistanceTo({450, 0, 0}, {-300, 0, 0}), 750);
  // Extreme positions wrap instead of overflowing.
  EXPECT_EQ(BattleUtils::DistanceTo({INT32_MAX, 0, 0}, {INT32_MIN, 0, 0}), 1);

  ParameterComponent a;
  ParameterComponent b;
  a.position = {1000, 20, 0};
  b.position = {400, 90, 0};
  EXPECT_EQ(BattleUtils::CalculateDistance(a, b), 600);
  EXPECT_EQ(BattleUtils::CalculateDistance(Int3(1500, 0, 0), b), 1100);
}

TEST(BattleUtils, MoveDurationIsTheDistanceOverTheSpeedInTicks) {
  struct Case {
    int distance;
    float speed;  // world units per second
    int ticks;
  };
  // The speed is converted to simulation units first: 5.0 becomes 500 per second, so 1000 units
  // take 2 s, or 40 ticks. The distance carries no sign, so a negative duration comes from a
  // negative speed alone.
  const Case cases[] = {
      {1000, 5.0f, 40},   // 2 s at 20 ticks per second
      {250, 10.0f, 5},    // 0.25 s
      {0, 3.0f, 0},
      {1000, 0.005f, 0},  // rounds to 0 simulation units: arrives at once instead of dividing by zero
      {0, 0.0f, 0},
      {1000, -5.0f, -40},
  };
  for (const Case& c : cases) {
    // The target's 7 in y and z shows that a move lasts as long as its x distance needs.
    EXPECT_EQ(BattleUtils::CalcMoveDuration(20, {0, 0, 0}, {c.distance, 7, 7}, c.speed), c.ticks)
        << c.distance << " at " << c.speed;
  }
}

}  // namespace
