/*
 * Fixes the behaviour of the 3D and 2D vectors: normalising, angles, interpolation, products,
 * comparison and damping. Equals is the stricter comparison and is used where a result has to come
 * out exactly; ExpectNear takes over where rounding is expected. Much of the table data sits on
 * either side of a threshold, so changing a cut-off in the vector code shows up here. The 2D test
 * repeats the main rules in brief.
 */
#include <gtest/gtest.h>

#include <type_traits>

#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/math/ExpectNear.h"

using eng::Vector2;
using eng::Vector3;

namespace {

// Both types must stay plain packed floats, so that a byte copy of one, or of an array of them,
// remains valid.
static_assert(std::is_trivially_copyable_v<Vector2> && sizeof(Vector2) == 2 * sizeof(float));
static_assert(std::is_trivially_copyable_v<Vector3> && sizeof(Vector3) == 3 * sizeof(float));

TEST(Vector3, NormaliseGivesZeroAtOrBelowTheThreshold) {
  struct Case {
    Vector3 v;
    Vector3 expected;
  };
  // The cut-off is a length of 1e-5: 2e-5 still normalises to 1, while {5e-6, 0, 5e-6} has a
  // length of about 7.1e-6 and becomes zero.
  const Case cases[] = {
      {{3.0f, 0.0f, 4.0f}, {0.6f, 0.0f, 0.8f}},
      {{0.0f, 0.0f, 0.00002f}, {0.0f, 0.0f, 1.0f}},
      {{0.0f, 0.00001f, 0.0f}, Vector3::zero},  // exactly at the threshold
      {{0.000005f, 0.0f, 0.000005f}, Vector3::zero},
      {Vector3::zero, Vector3::zero},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(c.expected.Equals(c.v.normalized())) << c.v.x << "," << c.v.y << "," << c.v.z;
    // The in-place form works on a copy and must agree exactly with the static one.
    Vector3 inPlace = c.v;
    inPlace.Normalize();
    EXPECT_TRUE(inPlace.Equals(Vector3::Normalize(c.v)));
  }
}

TEST(Vector3, AngleIsUnsignedAndZeroForDegenerateVectors) {
  struct Case {
    Vector3 a;
    Vector3 b;
    float expected;
  };
  // The cosine is the dot product over the product of the lengths: for {2, 0, 0} and {1, 1, 0}
  // that is 2 / 2.83 = 0.707, hence 45 degrees. A zero vector would make it 0 / 0, so the result
  // is fixed at 0.
  const Case cases[] = {
      {Vector3::forward, Vector3::right, 90.0f},
      {Vector3::forward, Vector3::left, 90.0f},
      {Vector3::forward, Vector3::back, 180.0f},
      {{2.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f}, 45.0f},
      {Vector3::forward, Vector3::forward, 0.0f},
      {Vector3::zero, Vector3::right, 0.0f},
      // sqrt(|a|² × |b|²) = 1e-16: below 1e-15, so 0 although the vectors are at right angles.
      {{1e-8f, 0.0f, 0.0f}, {0.0f, 1e-8f, 0.0f}, 0.0f},
      // 1e-14: measured.
      {{1e-7f, 0.0f, 0.0f}, {0.0f, 1e-7f, 0.0f}, 90.0f},
  };
  for (const auto& c : cases) EXPECT_NEAR(c.expected, Vector3::Angle(c.a, c.b), 1e-4f) << c.expected;
  // The sign tells whether the cross product points along the axis: forward × left is down,
  // against up, so the angle is negative.
  EXPECT_NEAR(-90.0f, Vector3::SignedAngle(Vector3::forward, Vector3::left, Vector3::up), 1e-4f);
  EXPECT_NEAR(90.0f, Vector3::SignedAngle(Vector3::forward, Vector3::right, Vector3::up), 1e-4f);
}

TEST(Vector3, LerpClampsTAndUnclampedDoesNot) {
  const Vector3 a{1.0f, 2.0f, 3.0f};
  const Vector3 b{3.0f, 6.0f, -1.0f};
  struct Case {
    float t;
    Vector3 clamped;
    Vector3 unclamped;
  };
  // For t = 2 the unclamped x is 1 + 2 × 2 = 5 and z is 3 - 4 × 2 = -5, beyond b on both axes.
  const Case cases[] = {
      {0.5f, {2.0f, 4.0f, 1.0f}, {2.0f, 4.0f, 1.0f}},
      {-1.0f, a, {-1.0f, -2.0f, 7.0f}},
      {2.0f, b, {5.0f, 10.0f, -5.0f}},
      {eng::Mathf::Infinity, b, {}},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(c.clamped.Equals(Vector3::Lerp(a, b, c.t))) << c.t;
    // Unclamped, an infinite t has no finite result, so that row's unclamped value is left empty
    // and not compared.
    if (c.t != eng::Mathf::Infinity) {
      EXPECT_TRUE(c.unclamped.Equals(Vector3::LerpUnclamped(a, b, c.t))) << c.t;
    }
  }
}

TEST(Vector3, ProductsDistancesAndOperators) {
  const Vector3 a{1.0f, 2.0f, 3.0f};
  const Vector3 b{4.0f, -5.0f, 6.0f};
  EXPECT_EQ(12.0f, Vector3::Dot(a, b));
  // x is 2 × 6 - 3 × (-5) = 27, y is 3 × 4 - 1 × 6 = 6 and z is 1 × (-5) - 2 × 4 = -13.
  EXPECT_TRUE(Vector3(27.0f, 6.0f, -13.0f).Equals(Vector3::Cross(a, b)));
  // Fixes the handedness; swapping the operands would give back instead of forward.
  EXPECT_TRUE(Vector3::forward.Equals(Vector3::Cross(Vector3::right, Vector3::up)));
  EXPECT_EQ(5.0f, Vector3::Distance({1.0f, 0.0f, 0.0f}, {4.0f, 0.0f, 4.0f}));
  EXPECT_EQ(14.0f, a.sqrMagnitude());
  EXPECT_EQ(5.0f, Vector3(0.0f, 3.0f, 4.0f).magnitude());
  EXPECT_TRUE(Vector3(5.0f, -3.0f, 9.0f).Equals(a + b));
  EXPECT_TRUE(Vector3(-3.0f, 7.0f, -3.0f).Equals(a - b));
  EXPECT_TRUE(Vector3(2.0f, 4.0f, 6.0f).Equals(a * 2.0f));
  EXPECT_TRUE(Vector3(2.0f, 4.0f, 6.0f).Equals(2.0f * a));
  EXPECT_TRUE(Vector3(0.5f, 1.0f, 1.5f).Equals(a / 2.0f));
  EXPECT_TRUE(Vector3(-1.0f, -2.0f, -3.0f).Equals(-a));
  // Runs through a + b = (5, -3, 9), then b again, then (8, -10, 12), and ends at (2, -2.5, 3).
  // These values are exact in float, so Equals can be used.
  Vector3 c = a;
  c += b;
  c -= a;
  c *= 2.0f;
  c /= 4.0f;
  EXPECT_TRUE(Vector3(2.0f, -2.5f, 3.0f).Equals(c));
  EXPECT_TRUE(Vector3(4.0f, -10.0f, 18.0f).Equals(Vector3::Scale(a, b)));
}

TEST(Vector3, EqualityIsApproximate) {
  const Vector3 a{1.0f, 2.0f, 3.0f};
  // A gap of 1e-6 counts as equal and one of 1e-4 does not. Because == allows a gap it is not
  // transitive, so code that needs exact identity must use Equals.
  EXPECT_TRUE(a == Vector3(1.0f, 2.0f, 3.000001f));
  EXPECT_FALSE(a.Equals(Vector3(1.0f, 2.0f, 3.000001f)));
  EXPECT_TRUE(a != Vector3(1.0f, 2.0f, 3.0001f));
}

TEST(Vector3, StepsProjectionsAndClamps) {
  ExpectNear({0.0f, 0.0f, 1.0f}, Vector3::MoveTowards(Vector3::zero, {0.0f, 0.0f, 10.0f}, 1.0f));
  // The target is nearer than the step, so the result is the target itself, without rounding.
  EXPECT_TRUE(Vector3(0.0f, 0.0f, 0.5f).Equals(Vector3::MoveTowards(Vector3::zero, {0.0f, 0.0f, 0.5f}, 1.0f)));
  ExpectNear({0.0f, 3.0f, 0.0f}, Vector3::ClampMagnitude({0.0f, 6.0f, 0.0f}, 3.0f));
  EXPECT_TRUE(Vector3(0.0f, 2.0f, 0.0f).Equals(Vector3::ClampMagnitude({0.0f, 2.0f, 0.0f}, 3.0f)));
  // The length of the second vector cancels out: 10 / 25 × 5 = 2. Projecting onto zero would
  // divide by zero, so it gives zero.
  ExpectNear({2.0f, 0.0f, 0.0f}, Vector3::Project({2.0f, 3.0f, 0.0f}, {5.0f, 0.0f, 0.0f}));
  EXPECT_TRUE(Vector3::zero.Equals(Vector3::Project({2.0f, 3.0f, 0.0f}, Vector3::zero)));
  ExpectNear({0.0f, 3.0f, 0.0f}, Vector3::ProjectOnPlane({2.0f, 3.0f, 0.0f}, Vector3::right));
  ExpectNear({1.0f, 1.0f, 0.0f}, Vector3::Reflect({1.0f, -1.0f, 0.0f}, Vector3::up));
}

TEST(Vector3, SmoothDampSettlesOnTheTarget) {
  Vector3 velocity;
  Vector3 value;
  const Vector3 target{3.0f, 0.0f, -4.0f};
  for (int frame = 0; frame < 300; ++frame) {
    value = Vector3::SmoothDamp(value, target, velocity, 0.2f, 1.0f / 60.0f);
    // The target lies 5 from the origin (3, 4, 5), so a greater distance means overshoot; the
    // extra 1e-4 is for rounding.
    ASSERT_LE(Vector3::Distance(Vector3::zero, value), 5.0f + 1e-4f);
  }
  ExpectNear(target, value, 1e-3f);
}

TEST(Vector2, MatchesTheThreeDimensionalRules) {
  EXPECT_TRUE(Vector2::zero.Equals(Vector2(0.00001f, 0.0f).normalized()));
  EXPECT_TRUE(Vector2(0.6f, 0.8f).Equals(Vector2(3.0f, 4.0f).normalized()));
  // The same 1e-15 floor as in 3D: the lengths multiply to 1e-16, so the angle is 0.
  EXPECT_EQ(0.0f, Vector2::Angle({1e-8f, 0.0f}, {0.0f, 1e-8f}));
  EXPECT_NEAR(90.0f, Vector2::Angle(Vector2::right, Vector2::up), 1e-4f);
  // In 2D counter-clockwise is positive, so up to right is -90. Perpendicular turns the same way,
  // taking (x, y) to (-y, x).
  EXPECT_NEAR(-90.0f, Vector2::SignedAngle(Vector2::up, Vector2::right), 1e-4f);
  EXPECT_TRUE(Vector2(3.0f, 4.0f).Equals(Vector2::Lerp({1.0f, 2.0f}, {3.0f, 4.0f}, 7.0f)));
  EXPECT_EQ(11.0f, Vector2::Dot({1.0f, 2.0f}, {3.0f, 4.0f}));
  EXPECT_EQ(5.0f, Vector2::Distance({1.0f, 1.0f}, {4.0f, 5.0f}));
  EXPECT_TRUE(Vector2(-2.0f, 1.0f).Equals(Vector2::Perpendicular({1.0f, 2.0f})));
  EXPECT_TRUE(Vector2(1.0f, 2.0f) == Vector2(1.0f, 2.000001f));
  // Widening sets z to 0, and the cast back drops whatever z held.
  const Vector3 widened{Vector2(1.0f, 2.0f)};
  EXPECT_TRUE(Vector3(1.0f, 2.0f, 0.0f).Equals(widened));
  EXPECT_TRUE(Vector2(1.0f, 2.0f).Equals(static_cast<Vector2>(Vector3(1.0f, 2.0f, 3.0f))));
}

}  // namespace
