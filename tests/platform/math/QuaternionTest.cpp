/*
 * Checks rotations mostly by applying them to known vectors, because a quaternion and its negation
 * turn a vector alike while their components differ. Euler angles are in degrees and act in the
 * order z, x, y; that order is tested directly, then against a product of axis rotations, then by
 * reading the angles back. The remaining tests cover inverses, axis and look rotations and
 * interpolation, with degenerate input such as zero or opposite vectors.
 */
#include <gtest/gtest.h>

#include <type_traits>

#include "platform/math/Quaternion.h"
#include "platform/math/ExpectNear.h"

using eng::Quaternion;
using eng::Vector3;

namespace {

// Four packed floats that may be copied as raw bytes; an extra member or a hand-written copy
// constructor stops the build here.
static_assert(std::is_trivially_copyable_v<Quaternion> && sizeof(Quaternion) == 4 * sizeof(float));

TEST(Quaternion, EulerRotatesZThenXThenY) {
  struct Case {
    Vector3 euler;
    Vector3 v;
    Vector3 expected;
  };
  // The order rows give another vector if two turns are swapped. With {90, 90, 0}, yaw first would
  // take forward to right, and the pitch about x would then leave it there instead of at down.
  const Case cases[] = {
      // About y, +z turns towards +x; y is left alone.
      {{0.0f, 90.0f, 0.0f}, {1.0f, 5.0f, 0.0f}, {0.0f, 5.0f, -1.0f}},
      {{0.0f, 90.0f, 0.0f}, Vector3::forward, Vector3::right},
      {{90.0f, 0.0f, 0.0f}, Vector3::forward, Vector3::down},
      {{0.0f, 0.0f, 90.0f}, Vector3::right, Vector3::up},
      // x before y: forward pitches down first, and down stays down under yaw.
      {{90.0f, 90.0f, 0.0f}, Vector3::forward, Vector3::down},
      // z before y: right rolls up first, and up stays up under yaw.
      {{0.0f, 90.0f, 90.0f}, Vector3::right, Vector3::up},
      // z before x: right rolls up, then pitches towards +z.
      {{90.0f, 0.0f, 90.0f}, Vector3::right, Vector3::forward},
      {{0.0f, 0.0f, 0.0f}, {1.0f, 2.0f, 3.0f}, {1.0f, 2.0f, 3.0f}},
      {{0.0f, 360.0f, 0.0f}, {1.0f, 2.0f, 3.0f}, {1.0f, 2.0f, 3.0f}},
  };
  for (const auto& c : cases) {
    // ExpectNear reports its own lines, so the trace is what ties a failure to its row.
    SCOPED_TRACE(testing::Message() << c.euler.x << "," << c.euler.y << "," << c.euler.z);
    ExpectNear(c.expected, Quaternion::Euler(c.euler) * c.v);
  }
}

TEST(Quaternion, EulerIsTheProductOfAxisRotations) {
  const Vector3 angles[] = {{10.0f, 20.0f, 30.0f}, {-75.0f, 140.0f, 200.0f}, {89.0f, -33.0f, 12.5f}};
  for (const Vector3 a : angles) {
    // The rightmost factor acts on the vector first, so this product turns about z, then x, then
    // y.
    const Quaternion composed = Quaternion::AngleAxis(a.y, Vector3::up) * Quaternion::AngleAxis(a.x, Vector3::right) *
                                Quaternion::AngleAxis(a.z, Vector3::forward);
    EXPECT_TRUE(composed == Quaternion::Euler(a)) << a.x << "," << a.y << "," << a.z;
  }
}

TEST(Quaternion, EulerAnglesReadBack) {
  struct Case {
    Vector3 euler;
    Vector3 expected;
  };
  // Angles come back without sign or extra turns: -30 reads as 330 and 450 as 90. At pitch -90
  // roll adds to yaw, so yaw 0 with roll 40 reads as yaw 40 and roll 0.
  const Case cases[] = {
      {{10.0f, 20.0f, 30.0f}, {10.0f, 20.0f, 30.0f}},
      {{-30.0f, -45.0f, -60.0f}, {330.0f, 315.0f, 300.0f}},
      {{0.0f, 450.0f, 0.0f}, {0.0f, 90.0f, 0.0f}},
      {{89.0f, 100.0f, 5.0f}, {89.0f, 100.0f, 5.0f}},
      // Straight down: yaw and roll share an axis, so it all goes to yaw.
      {{90.0f, 30.0f, 0.0f}, {90.0f, 30.0f, 0.0f}},
      {{-90.0f, 0.0f, 40.0f}, {270.0f, 40.0f, 0.0f}},
      {{89.9f, 10.0f, 20.0f}, {89.9f, 10.0f, 20.0f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.euler.x << "," << c.euler.y << "," << c.euler.z);
    // Looser than the default tolerance, since recovering a pitch close to 90 degrees magnifies
    // float rounding.
    ExpectNear(c.expected, Quaternion::Euler(c.euler).eulerAngles(), 2e-3f);
  }
  EXPECT_TRUE(Quaternion::identity.eulerAngles().Equals(Vector3::zero));
}

TEST(Quaternion, EulerAnglesGiveTheSameRotationNearTheLock) {
  const Vector3 angles[] = {{89.99f, 10.0f, 20.0f}, {-89.995f, 200.0f, -70.0f}, {90.0f, 45.0f, 45.0f}};
  for (const Vector3 a : angles) {
    const Quaternion q = Quaternion::Euler(a);
    // Compares rotations rather than angles, because at the lock many triples mean the same turn:
    // {90, 45, 45} equals {90, 0, 0}, as yaw and roll cancel there.
    EXPECT_LT(Quaternion::Angle(q, Quaternion::Euler(q.eulerAngles())), 0.05f) << a.x << "," << a.y << "," << a.z;
  }
}

TEST(Quaternion, InverseUndoesARotation) {
  const Quaternion q = Quaternion::Euler(30.0f, 60.0f, -20.0f);
  const Vector3 v{1.0f, -2.0f, 3.0f};
  ExpectNear(v, Quaternion::Inverse(q) * (q * v));
  EXPECT_TRUE(Quaternion::identity == q * Quaternion::Inverse(q));
  // Zero tolerance: the identity must hand the vector back exactly.
  ExpectNear(v, Quaternion::identity * v, 0.0f);
}

TEST(Quaternion, AngleAxisAndAngle) {
  // The axis has length 5, so this holds only if AngleAxis normalises it. A zero axis has no
  // direction and yields the identity.
  ExpectNear(Vector3::right, Quaternion::AngleAxis(90.0f, {0.0f, 5.0f, 0.0f}) * Vector3::forward);
  EXPECT_TRUE(Quaternion::identity.Equals(Quaternion::AngleAxis(45.0f, Vector3::zero)));
  EXPECT_NEAR(90.0f, Quaternion::Angle(Quaternion::identity, Quaternion::Euler(0.0f, 90.0f, 0.0f)), 1e-3f);
  EXPECT_EQ(0.0f, Quaternion::Angle(Quaternion::identity, Quaternion::identity));
}

TEST(Quaternion, LookAndFromTo) {
  // The directions need not have unit length. {0, 0, -1} is exactly opposite to forward, where the
  // cross product vanishes and gives no axis to turn about.
  const Vector3 directions[] = {{1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, -1.0f}, {1.0f, 1.0f, 1.0f}, {-3.0f, 0.5f, 2.0f}};
  for (const Vector3 d : directions) {
    SCOPED_TRACE(testing::Message() << d.x << "," << d.y << "," << d.z);
    const Quaternion look = Quaternion::LookRotation(d);
    ExpectNear(d.normalized(), look * Vector3::forward);
    EXPECT_NEAR(0.0f, (look * Vector3::right).y, 1e-5f);  // no roll
    ExpectNear(d.normalized(), Quaternion::FromToRotation(Vector3::forward, d) * Vector3::forward);
  }
  // Looking along up leaves no horizontal direction to level the roll with, so just the forward
  // vector is checked.
  ExpectNear(Vector3::up, Quaternion::LookRotation(Vector3::up) * Vector3::forward);
  EXPECT_TRUE(Quaternion::identity.Equals(Quaternion::LookRotation(Vector3::zero)));
  // Many half turns map a vector onto its opposite; the test accepts whichever axis is chosen.
  ExpectNear(Vector3::left, Quaternion::FromToRotation(Vector3::right, Vector3::left) * Vector3::right);
  ExpectNear(Vector3::down, Quaternion::FromToRotation(Vector3::up, Vector3::down) * Vector3::up);
}

TEST(Quaternion, InterpolationTakesTheShortWay) {
  const Quaternion a = Quaternion::identity;
  const Quaternion b = Quaternion::Euler(0.0f, 90.0f, 0.0f);
  EXPECT_TRUE(Quaternion::Euler(0.0f, 45.0f, 0.0f) == Quaternion::Slerp(a, b, 0.5f));
  EXPECT_TRUE(b == Quaternion::Slerp(a, b, 4.0f));
  // The same rotation as b, but on the far side of the identity (w is about -0.707). Without
  // flipping one end, halfway would be a yaw of -135 instead of 45.
  const Quaternion negated{-b.x, -b.y, -b.z, -b.w};
  ExpectNear(Quaternion::Euler(0.0f, 45.0f, 0.0f) * Vector3::forward,
             Quaternion::Slerp(a, negated, 0.5f) * Vector3::forward);
  ExpectNear(Quaternion::Euler(0.0f, 45.0f, 0.0f) * Vector3::forward, Quaternion::Lerp(a, b, 0.5f) * Vector3::forward);
  EXPECT_NEAR(10.0f, Quaternion::Angle(a, Quaternion::RotateTowards(a, b, 10.0f)), 1e-3f);
  // The remaining 90 degrees are less than the step of 100, so the turn stops at b.
  EXPECT_TRUE(b == Quaternion::RotateTowards(a, b, 100.0f));
}

}  // namespace
