/*
 * Fixes the conventions of the math helpers by example. Angles are in degrees, the y axis points
 * up, a positive turn takes +z to +x, and the overlap and sector helpers work on the ground and
 * ignore height. The helpers are called with plain values and share no fixture, so the tests do
 * not depend on each other. Many values sit right on a boundary, to show whether touching counts.
 */
#include "battle/simulation/MathUtils.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using eng::Vector2;
using eng::Vector3;

// Rotation goes through sine and cosine, so a result such as 0 can come out slightly off; where a
// result is exact the tests use plain equality.
void ExpectNear(Vector3 actual, Vector3 expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-5f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-5f) << what;
  EXPECT_NEAR(actual.z, expected.z, 1e-5f) << what;
}

TEST(MathUtilsAngles, WrapAndClamp) {
  struct Wrap {
    float angle, wrapped;
  };
  // Both ends of -180 to 180 stand as they are; 181 goes round to -179 and 725 loses two turns.
  // 1e30 rules out taking off 360 in a loop, since a float that large does not change by it.
  const Wrap wraps[] = {{540.0f, 180.0f}, {-190.0f, 170.0f}, {180.0f, 180.0f}, {-180.0f, -180.0f},
                        {181.0f, -179.0f}, {725.0f, 5.0f},    {0.0f, 0.0f},      {1e30f, std::fmod(1e30f, 360.0f)}};
  for (const Wrap& c : wraps) EXPECT_EQ(MathUtils::WrapAngle(c.angle), c.wrapped) << c.angle;
  EXPECT_TRUE(std::isnan(MathUtils::WrapAngle(std::nanf(""))));

  struct Clamp {
    float angle, min, max, clamped;
  };
  // One turn at most is applied before the clamp: -800 becomes -440, which lies inside -720 to 720
  // and stands, where a full wrap would give -80.
  const Clamp clamps[] = {{-400.0f, -90.0f, 90.0f, -40.0f},  // one turn added only
                          {730.0f, 0.0f, 360.0f, 360.0f},    // 370 after one turn, then clamped
                          {45.0f, 0.0f, 30.0f, 30.0f},
                          {-800.0f, -720.0f, 720.0f, -440.0f}};
  for (const Clamp& c : clamps) EXPECT_EQ(MathUtils::ClampAngle(c.angle, c.min, c.max), c.clamped) << c.angle;
}

TEST(MathUtilsAngles, RotationsAboutTheVerticalAxis) {
  ExpectNear(MathUtils::RotateVector({1.0f, 5.0f, 0.0f}, 90.0f), {0.0f, 0.0f, -1.0f}, "y is dropped");
  ExpectNear(MathUtils::Rotate({0.0f, 0.0f, 1.0f}, 90.0f), {1.0f, 0.0f, 0.0f}, "+z turns to +x");
  ExpectNear(MathUtils::RotatePointAroundPivot({1.0f, 5.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, 90.0f), {0.0f, 5.0f, -1.0f},
             "y is kept");
  // The offset from the pivot is (1, 1, 0); a turn of -90 takes +x to +z and gives (0, 1, 1), and
  // the pivot is added back.
  ExpectNear(MathUtils::RotatePointAroundPivot({3.0f, 1.0f, 2.0f}, {2.0f, 0.0f, 2.0f}, -90.0f), {2.0f, 1.0f, 3.0f},
             "about the pivot");
}

TEST(MathUtilsAngles, TurningDirectionAndContinuousAngle) {
  EXPECT_EQ(MathUtils::AngleDir({0, 0, 1}, {0, 0, 2}, {0, 1, 0}), 0);
  EXPECT_EQ(MathUtils::AngleDir({0, 0, 1}, {1, 0, 0}, {0, 1, 0}), 1);
  EXPECT_EQ(MathUtils::AngleDir({0, 0, 1}, {-1, 0, 0}, {0, 1, 0}), -1);
  EXPECT_NEAR(MathUtils::ContAngle({0, 0, 1}, {1, 0, 0}), 90.0f, 1e-4f);
  EXPECT_NEAR(MathUtils::ContAngle({0, 0, 1}, {-1, 0, 0}), 270.0f, 1e-4f);
  EXPECT_EQ(MathUtils::ContAngle({0, 0, 1}, {0, 0, 1}), 0.0f);
  EXPECT_NEAR(MathUtils::GetAngleDiff({1, 0, 1}, {0, 0, 1}, {2, 7, 2}), 45.0f, 1e-4f);  // y of pos flattened
  EXPECT_EQ(MathUtils::GetAngleDiff({1, 0, 1}, {0, 0, 1}, {1, 3, 1}), 0.0f);  // no direction: angle 0
}

TEST(MathUtilsDistances, GroundDistanceDesiredPointAndClosestPoint) {
  EXPECT_EQ(MathUtils::Distance2D({0, 100, 0}, {3, -4, 4}), 5.0f);
  ExpectNear(MathUtils::CalcDesirePos({10, 0, 0}, {0, 0, 0}, 4.0f), {4, 0, 0}, "at most radius away");
  ExpectNear(MathUtils::CalcDesirePos({2, 0, 0}, {0, 0, 0}, 4.0f), {2, 0, 0}, "the target when nearer");
  // There is no direction between equal points, so this has to return the point itself and not the
  // result of a division by a zero length.
  ExpectNear(MathUtils::CalcDesirePos({1, 1, 1}, {1, 1, 1}, 4.0f), {1, 1, 1}, "the same point");

  const Vector3 a{0, 0, 0};
  const Vector3 b{10, 0, 0};
  ExpectNear(MathUtils::ClosestPointOnLine(a, b, {-3, 4, 0}), a, "before the start");
  ExpectNear(MathUtils::ClosestPointOnLine(a, b, {13, 4, 0}), b, "past the end");
  ExpectNear(MathUtils::ClosestPointOnLine(a, b, {4, 4, 0}), {4, 0, 0}, "between");
  ExpectNear(MathUtils::ClosestPointOnLine(a, a, {4, 4, 0}), a, "a point line");
}

TEST(MathUtilsOverlaps, Circles) {
  // Centres that differ only in y always overlap while the margin fits.
  EXPECT_TRUE(MathUtils::OverlapTwoCircles({0, 0, 0}, 1.0f, {0, 50, 0}, 1.0f, 2.0f));
  // The margin is taken from the sum of the radii: 2 - 2 leaves 0, which still reaches a distance
  // of 0, but 2 - 2.5 is negative. Comparing squares alone would let 0 pass against 0.25.
  EXPECT_FALSE(MathUtils::OverlapTwoCircles({0, 0, 0}, 1.0f, {0, 50, 0}, 1.0f, 2.5f));
  EXPECT_TRUE(MathUtils::OverlapTwoCircles({0, 0, 0}, 1.0f, {2, 0, 0}, 1.0f));  // touching
  EXPECT_FALSE(MathUtils::OverlapTwoCircles({0, 0, 0}, 1.0f, {2.01f, 0, 0}, 1.0f));
}

TEST(MathUtilsOverlaps, BoxAndCircle) {
  const Vector3 p0{0, 0, 0};
  const Vector3 p1{4, 0, 0};
  const Vector3 p2{0, 0, 2};
  const Vector3 unused{99, 99, 99};
  EXPECT_TRUE(MathUtils::OverlapAABBAndCircle(p0, p1, p2, unused, {2, 0, 1}, 0.1f));  // inside
  EXPECT_TRUE(MathUtils::OverlapAABBAndCircle(p0, p1, p2, unused, {5, 0, 1}, 1.0f));  // touching the edge
  // The box runs from 0 to 4 in x and 0 to 2 in z, so the nearest point is the corner (4, 2),
  // about 1.41 away and more than the radius of 1.
  EXPECT_FALSE(MathUtils::OverlapAABBAndCircle(p0, p1, p2, unused, {5, 0, 3}, 1.0f));  // off the corner
  // The closest point keeps the circle's y, so height never keeps them apart.
  EXPECT_TRUE(MathUtils::OverlapAABBAndCircle(p0, p1, p2, unused, {2, 40, 1}, 0.1f));
}

TEST(MathUtilsOverlaps, SegmentAgainstTheCirclesOutline) {
  const Vector2 centre{0, 0};
  EXPECT_TRUE(MathUtils::IsIntersectedLineAndCircle({-2, 0}, {2, 0}, centre, 1.0f));    // through
  EXPECT_TRUE(MathUtils::IsIntersectedLineAndCircle({0, 0}, {2, 0}, centre, 1.0f));     // from inside out
  // A segment hits when it crosses the outline within its own length; here both ends are inside
  // and nothing is crossed.
  EXPECT_FALSE(MathUtils::IsIntersectedLineAndCircle({-0.5f, 0}, {0.5f, 0}, centre, 1.0f));  // wholly inside
  EXPECT_FALSE(MathUtils::IsIntersectedLineAndCircle({-2, 2}, {2, 2}, centre, 1.0f));   // passes by
  EXPECT_FALSE(MathUtils::IsIntersectedLineAndCircle({2, 0}, {3, 0}, centre, 1.0f));    // stops short
  EXPECT_FALSE(MathUtils::IsIntersectedLineAndCircle({0.5f, 0}, {0.5f, 0}, centre, 1.0f));  // a point: 0 / 0
}

TEST(MathUtilsOverlaps, PointInRectangleAndCircleAgainstRectangle) {
  // A rectangle turned 45 degrees: corner a, neighbours b and c.
  const Vector2 a{0, 0};
  const Vector2 b{2, 2};
  const Vector2 c{-1, 1};
  EXPECT_TRUE(MathUtils::IsPointInRectangle(a, b, c, {0.5f, 1.0f}));
  EXPECT_TRUE(MathUtils::IsPointInRectangle(a, b, c, a));  // corners count
  // The sides from a are (2, 2) and (-1, 1). The dot product of this point with the second is -1,
  // below 0, so it lies outside; (0.5, 1) gives 3 of 8 and 0.5 of 2.
  EXPECT_FALSE(MathUtils::IsPointInRectangle(a, b, c, {1.0f, 0.0f}));

  const Vector3 p0{0, 0, 0};
  const Vector3 p1{4, 0, 0};
  const Vector3 p2{0, 0, 2};
  EXPECT_TRUE(MathUtils::OverlapCircleAndRectangle({2, 9, 1}, 0.1f, p0, p1, p2));   // centre inside
  EXPECT_TRUE(MathUtils::OverlapCircleAndRectangle({2, 0, 2.5f}, 1.0f, p0, p1, p2));  // crosses the far edge
  EXPECT_FALSE(MathUtils::OverlapCircleAndRectangle({2, 0, 4}, 1.0f, p0, p1, p2));
  EXPECT_TRUE(MathUtils::OverlapCircleAndRectangle({4.5f, 0, 1}, 1.0f, p0, p1, p2));  // crosses the edge b-d
}

TEST(MathUtilsSectors, PointAndBodyInsideASector) {
  const Vector3 org{0, 0, 0};
  const Vector3 forward{0, 0, 1};
  EXPECT_TRUE(MathUtils::IsInsideSector(org, forward, org, -1.0f, 0.0f));  // the origin itself
  // The point is about 18.4 degrees off forward, so 30 is the reach to each side and not the whole
  // opening, which would leave 15.
  EXPECT_TRUE(MathUtils::IsInsideSector(org, forward, {1, 5, 3}, 5.0f, 30.0f));
  EXPECT_FALSE(MathUtils::IsInsideSector(org, forward, {3, 0, 3}, 5.0f, 30.0f));   // 45 degrees off
  EXPECT_FALSE(MathUtils::IsInsideSector(org, forward, {0, 0, 6}, 5.0f, 30.0f));   // too far

  // A body reaches in when its point nearest the origin (or nearest a rim end) does.
  EXPECT_FALSE(MathUtils::IsInsideSector(org, forward, {3, 0, 3}, 5.0f, 30.0f, 0.0f));
  EXPECT_FALSE(MathUtils::IsInsideSector(org, forward, {5, 0, 0}, 5.0f, 30.0f, 1.0f));  // beside, out of reach
  EXPECT_TRUE(MathUtils::IsInsideSector(org, forward, {0, 0, 5.05f}, 5.0f, 30.0f, 0.0f));  // 0.1 of slack
  EXPECT_TRUE(MathUtils::IsInsideSector(org, forward, {0, 0, 6}, 5.0f, 30.0f, 1.0f));
}

TEST(MathUtilsArc, ParabolaRisesHeightAtTheMiddleAndOnlyTheLineClamps) {
  EXPECT_EQ(MathUtils::Parabola(0.0f, 0.0f, 2.0f, 0.5f), 2.0f);
  // At t = 2 the line stays at its end value 3, where it would otherwise reach 5; with a height of
  // 0 there is no arc to add.
  EXPECT_EQ(MathUtils::Parabola(1.0f, 3.0f, 0.0f, 2.0f), 3.0f);
  EXPECT_EQ(MathUtils::Parabola(1.0f, 3.0f, 2.0f, 0.0f), 1.0f);
  EXPECT_EQ(MathUtils::Parabola(1.0f, 3.0f, 2.0f, 1.0f), 3.0f);
  EXPECT_EQ(MathUtils::Parabola(1.0f, 3.0f, 1.0f, 2.0f), -5.0f);  // arc 4 × 1 × 2 × (1 - 2) = -8, line 3
}

}  // namespace
