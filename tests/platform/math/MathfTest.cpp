/*
 * Checks the scalar maths helpers: constants, clamping, interpolation, angle wrapping, rounding
 * and damped motion. Simple calls sit in a table and are compared exactly, with inputs picked so
 * that the float results carry no rounding. The damping tests instead feed value and velocity from
 * one call into the next.
 */
#include <gtest/gtest.h>

#include <bit>
#include <climits>
#include <cstdint>

#include "platform/math/Mathf.h"

using eng::Mathf;

namespace {

struct ScalarCase {
  const char* name;
  float got;
  float expected;
};

TEST(Mathf, ConstantsAreTheEngineFloats) {
  EXPECT_EQ(0.0174532924f, Mathf::Deg2Rad);
  EXPECT_EQ(57.29578f, Mathf::Rad2Deg);
  EXPECT_EQ(3.14159274f, Mathf::PI);
  EXPECT_EQ(1u, std::bit_cast<std::uint32_t>(Mathf::Epsilon));  // the smallest denormal
}

TEST(Mathf, ScalarHelpers) {
  // The calls run while the table is built. Two worked rows: DeltaAngle(350, 10) is 20, so
  // LerpAngle halfway gives 350 + 10 = 360, not wrapped to 0; PingPong(3, 2) has gone 1 past the
  // top and comes back to 1.
  const ScalarCase cases[] = {
      {"clamp below", Mathf::Clamp(-1.0f, 0.0f, 2.0f), 0.0f},
      {"clamp above", Mathf::Clamp(3.0f, 0.0f, 2.0f), 2.0f},
      {"clamp inside", Mathf::Clamp(1.5f, 0.0f, 2.0f), 1.5f},
      {"clamp lo wins when lo > hi", Mathf::Clamp(-5.0f, 1.0f, 0.0f), 1.0f},
      {"clamp01 above", Mathf::Clamp01(1.5f), 1.0f},
      {"lerp clamps t below", Mathf::Lerp(2.0f, 4.0f, -1.0f), 2.0f},
      {"lerp clamps t above", Mathf::Lerp(2.0f, 4.0f, 3.0f), 4.0f},
      {"lerp clamps infinite t", Mathf::Lerp(2.0f, 4.0f, Mathf::Infinity), 4.0f},
      {"lerp middle", Mathf::Lerp(2.0f, 4.0f, 0.25f), 2.5f},
      {"lerp unclamped", Mathf::LerpUnclamped(2.0f, 4.0f, 2.0f), 6.0f},
      {"inverse lerp", Mathf::InverseLerp(2.0f, 4.0f, 3.0f), 0.5f},
      {"inverse lerp of equal ends", Mathf::InverseLerp(2.0f, 2.0f, 3.0f), 0.0f},
      {"sign of zero is 1", Mathf::Sign(0.0f), 1.0f},
      {"sign of negative", Mathf::Sign(-0.5f), -1.0f},
      {"move towards stops at target", Mathf::MoveTowards(1.0f, 1.5f, 1.0f), 1.5f},
      {"move towards steps", Mathf::MoveTowards(1.0f, 5.0f, 1.0f), 2.0f},
      {"move towards steps down", Mathf::MoveTowards(1.0f, -5.0f, 1.0f), 0.0f},
      {"round half to even (down)", Mathf::Round(2.5f), 2.0f},
      {"round half to even (up)", Mathf::Round(3.5f), 4.0f},
      {"round negative half", Mathf::Round(-2.5f), -2.0f},
      {"repeat", Mathf::Repeat(370.0f, 360.0f), 10.0f},
      {"repeat negative", Mathf::Repeat(-10.0f, 360.0f), 350.0f},
      {"ping pong", Mathf::PingPong(3.0f, 2.0f), 1.0f},
      {"delta angle wraps", Mathf::DeltaAngle(350.0f, 10.0f), 20.0f},
      {"delta angle backwards", Mathf::DeltaAngle(10.0f, 350.0f), -20.0f},
      {"lerp angle the short way", Mathf::LerpAngle(350.0f, 10.0f, 0.5f), 360.0f},
      {"move towards angle", Mathf::MoveTowardsAngle(350.0f, 10.0f, 5.0f), 355.0f},
      {"smooth step middle", Mathf::SmoothStep(0.0f, 1.0f, 0.5f), 0.5f},
  };
  for (const auto& c : cases) EXPECT_EQ(c.expected, c.got) << c.name;
}

TEST(Mathf, IntegerHelpers) {
  EXPECT_EQ(0, Mathf::Clamp(-3, 0, 5));
  EXPECT_EQ(5, Mathf::Clamp(9, 0, 5));
  EXPECT_EQ(2, Mathf::RoundToInt(2.5f));
  EXPECT_EQ(7, Mathf::Abs(-7));
  // INT_MIN has no positive counterpart in int, so it has to come back unchanged.
  EXPECT_EQ(INT_MIN, Mathf::Abs(INT_MIN));
  // Negative input tells floor and ceiling from truncation, which would give -2 for both.
  EXPECT_EQ(-3, Mathf::FloorToInt(-2.5f));
  EXPECT_EQ(-2, Mathf::CeilToInt(-2.5f));
}

TEST(Mathf, ApproximatelyIsRelative) {
  // The allowed gap grows with the operands: 0.05 passes at 100000 while 0.00001 fails at 1.
  // Around zero a tiny fixed allowance remains, enough for one denormal but not for 1e-30.
  EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
  EXPECT_FALSE(Mathf::Approximately(1.0f, 1.00001f));
  EXPECT_TRUE(Mathf::Approximately(100000.0f, 100000.05f));
  EXPECT_TRUE(Mathf::Approximately(0.0f, Mathf::Epsilon));
  EXPECT_FALSE(Mathf::Approximately(0.0f, 1e-30f));
}

TEST(Mathf, SmoothDampReachesTargetWithoutOvershoot) {
  float velocity = 0.0f;
  float value = 0.0f;
  float previous = value;
  // 200 frames of 1/60 s are about 3.3 s, or eleven smooth times, which is ample to close in on
  // 10.
  for (int frame = 0; frame < 200; ++frame) {
    value = Mathf::SmoothDamp(value, 10.0f, velocity, 0.3f, 1.0f / 60.0f);
    ASSERT_LE(value, 10.0f);
    ASSERT_GE(value, previous);
    previous = value;
  }
  EXPECT_NEAR(10.0f, value, 0.01f);
}

TEST(Mathf, SmoothDampHonoursMaxSpeedAndZeroTime) {
  float velocity = 0.0f;
  // At most maxSpeed × smoothTime of the remaining way counts.
  const float moved = Mathf::SmoothDamp(0.0f, 100.0f, velocity, 0.5f, 0.1f, 2.0f);
  // Here 2 × 0.5 = 1, so the step must stay under 1 although the target is 100 away.
  EXPECT_GT(moved, 0.0f);
  EXPECT_LT(moved, 1.0f);
  // With a time step of zero, value and velocity must both stay as they were; a velocity found by
  // dividing by the step would not be finite.
  velocity = 3.0f;
  EXPECT_EQ(5.0f, Mathf::SmoothDamp(5.0f, 8.0f, velocity, 0.3f, 0.0f));
  EXPECT_EQ(3.0f, velocity);
}

}  // namespace
