/*
 * Stateless ground geometry for the battle rules: each result depends on the arguments alone.
 * Larger tests are put together from smaller ones: circle against rectangle joins a point test
 * with four edge tests, and the sector test for a body picks up to three points of it and asks the
 * point overload about each. Angles stay in degrees between methods and become radians just around
 * the trigonometric calls.
 */
#include "battle/simulation/MathUtils.h"

#include <cmath>

#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"

using eng::Mathf;
using eng::Vector2;
using eng::Vector3;

namespace {

Vector3 Flat(Vector3 v) { return {v.x, 0.0f, v.z}; }

// The unsigned angle between a and b.
float Angle(Vector3 a, Vector3 b) {
  // q is the product of both lengths, so neither vector has to be normalised.
  const float q = std::sqrt(a.sqrMagnitude() * b.sqrMagnitude());
  if (q < 1e-15f) return 0.0f;
  // Rounding can push the cosine just past 1, where acos gives not-a-number; the clamp prevents
  // that.
  return std::acos(Mathf::Clamp(Vector3::Dot(a, b) / q, -1.0f, 1.0f)) * 57.29578f;
}

}  // namespace

Vector3 MathUtils::RotatePointAroundPivot(Vector3 point, Vector3 pivot, float angle) {
  return eng::Quaternion::Euler(0.0f, angle, 0.0f) * (point - pivot) + pivot;
}

float MathUtils::ClampAngle(float angle, float min, float max) {
  // A single turn, not a full wrap: -725 becomes -365 and is then clamped to min.
  if (angle < -360.0f) angle += 360.0f;
  if (angle > 360.0f) angle -= 360.0f;
  return Mathf::Clamp(angle, min, max);
}

float MathUtils::WrapAngle(float angle) {
  // Not-a-number and infinities would never settle; they pass through unchanged. Far out, where
  // taking off 360 at a time would take ages or change nothing, the exact remainder comes first.
  if (!std::isfinite(angle)) return angle;
  // fmod keeps the sign and leaves less than one turn, so at most one step of the loops below
  // remains.
  if (Mathf::Abs(angle) > 1e6f) angle = std::fmod(angle, 360.0f);
  while (angle > 180.0f) angle -= 360.0f;
  while (angle < -180.0f) angle += 360.0f;
  return angle;
}

Vector3 MathUtils::RotateVector(Vector3 v, float angle) {
  const float r = angle * 0.017453292f;
  const float s = std::sin(r);
  const float c = std::cos(r);
  // At 90 degrees s is 1 and c is 0, so (0, 0, 1) becomes (1, 0, 0).
  return {c * v.x + s * v.z, 0.0f, c * v.z - s * v.x};
}

bool MathUtils::OverlapTwoCircles(Vector3 p1, float r1, Vector3 p2, float r2, float margin) {
  // Touching counts as overlap: radii 1 and 2 with centres 2.5 apart still overlap at margin 0.5,
  // but not at 0.6.
  return Flat(p1 - p2).magnitude() + margin <= r1 + r2;
}

bool MathUtils::OverlapAABBAndCircle(Vector3 p0, Vector3 p1, Vector3 p2, Vector3, Vector3 cCenter, float cRadius) {
  // Clamps the centre into the box, which needs p0.x <= p1.x and p0.z <= p2.z. Taking y from the
  // centre makes height cancel out below.
  const Vector3 closest{Mathf::Max(p0.x, Mathf::Min(p1.x, cCenter.x)), cCenter.y,
                        Mathf::Max(p0.z, Mathf::Min(p2.z, cCenter.z))};
  return (cCenter - closest).magnitude() <= cRadius;
}

bool MathUtils::IsIntersectedLineAndCircle(Vector2 p1, Vector2 p2, Vector2 cCenter, float cRadius) {
  const Vector2 d = p2 - p1;
  const Vector2 f = p1 - cCenter;
  const float a = Vector2::Dot(d, d);
  const float b = 2.0f * Vector2::Dot(f, d);
  const float c = Vector2::Dot(f, f) - cRadius * cRadius;
  // Solves |f + t * d| = cRadius for t, where 0 is p1 and 1 is p2. From (-2, 0) to (2, 0) through
  // a unit circle at the origin, a = 16, b = -16, c = 3, the discriminant is 64 and t is 0.25 and
  // 0.75. A tangent gives 0 and goes on as a crossing.
  const float discriminant = a * -4.0f * c + b * b;
  if (discriminant < 0.0f) return false;
  const float s = std::sqrt(discriminant);
  // A point segment gives 0 / 0 here: not a number, which fails both tests.
  const float t1 = (-b - s) / (2.0f * a);
  if (t1 >= 0.0f && t1 <= 1.0f) return true;
  // The far crossing decides when p1 lies inside the circle, where t1 is negative.
  const float t2 = (s - b) / (2.0f * a);
  return t2 >= 0.0f && t2 <= 1.0f;
}

bool MathUtils::IsPointInRectangle(Vector2 a, Vector2 b, Vector2 c, Vector2 m) {
  const Vector2 ab = b - a;
  const Vector2 ac = c - a;
  const Vector2 am = m - a;
  const float abm = Vector2::Dot(ab, am);
  const float acm = Vector2::Dot(ac, am);
  // Comparing projections with squared side lengths avoids a division. It holds only if ab and ac
  // are perpendicular; points on the border count as inside.
  return 0.0f <= abm && abm <= Vector2::Dot(ab, ab) && 0.0f <= acm && acm <= Vector2::Dot(ac, ac);
}

bool MathUtils::OverlapCircleAndRectangle(Vector3 cCenter, float cRadius, Vector3 p0, Vector3 p1, Vector3 p2) {
  const Vector2 a{p0.x, p0.z};
  const Vector2 b{p1.x, p1.z};
  const Vector2 c{p2.x, p2.z};
  const Vector2 d = b + (c - a);
  const Vector2 m{cCenter.x, cCenter.z};
  // The point test is needed for a small circle in the middle, whose outline meets no side.
  return IsPointInRectangle(a, b, c, m) || IsIntersectedLineAndCircle(a, b, m, cRadius) ||
         IsIntersectedLineAndCircle(a, c, m, cRadius) || IsIntersectedLineAndCircle(b, d, m, cRadius) ||
         IsIntersectedLineAndCircle(c, d, m, cRadius);
}

Vector3 MathUtils::CalcDesirePos(Vector3 target, Vector3 pos, float radius) {
  const Vector3 v = target - pos;
  const float m = v.magnitude();
  return pos + Vector3::Normalize(v) * Mathf::Min(radius, m);
}

bool MathUtils::IsInsideSector(Vector3 org, Vector3 forward, Vector3 pos, float maxDist, float angle) {
  const Vector3 v = Flat(pos - org);
  const float length = v.magnitude();
  // A point at org, or straight above it, has no direction on the ground and counts as inside for
  // whatever angle.
  if (length <= 0.0f) return true;
  if (length > maxDist) return false;
  return Angle(Vector3::Normalize(v), forward) <= angle;
}

bool MathUtils::IsInsideSector(Vector3 org, Vector3 forward, Vector3 pos, float dist, float angle, float radius) {
  // The reach gets 0.1 of slack, also for a body without radius.
  const float d = dist + 0.1f;
  if (!(radius > 0.0f)) return IsInsideSector(org, forward, pos, d, angle);
  // If org is within radius of pos, this is org itself and the test passes at once.
  const Vector3 nearest = CalcDesirePos(org, pos, radius);
  if (IsInsideSector(org, forward, nearest, d, angle)) return true;
  // The far end of one sector edge. forward must have length 1, or this point does not lie at
  // distance d.
  const Vector3 left = org + RotateVector(forward * d, -angle);
  if (IsInsideSector(org, forward, CalcDesirePos(left, pos, radius), d, angle)) return true;
  const Vector3 right = org + RotateVector(forward * d, angle);
  return IsInsideSector(org, forward, CalcDesirePos(right, pos, radius), d, angle);
}

float MathUtils::GetAngleDiff(Vector3 org, Vector3 forward, Vector3 pos) {
  return Angle(Vector3::Normalize(Flat(pos - org)), forward);
}

// Counts from fwd towards the side where AngleDir is 1: with fwd +z, +x gives 90 and -x gives 270.
float MathUtils::ContAngle(Vector3 fwd, Vector3 targetDir) {
  float a = Angle(fwd, targetDir);
  if (AngleDir(fwd, targetDir, {0.0f, 1.0f, 0.0f}) == -1) {
    a = 360.0f - a;
    // A full 360, left when a is 0 or too small to change it, becomes 0.
    if (a > 359.9999f) a -= 360.0f;
  }
  return a;
}

int MathUtils::AngleDir(Vector3 fwd, Vector3 targetDir, Vector3 up) {
  // Parallel and opposite directions both give 0, so the result alone cannot tell ahead from
  // behind.
  const float d = Vector3::Dot(Vector3::Cross(fwd, targetDir), up);
  if (d > 0.0f) return 1;
  if (d < 0.0f) return -1;
  return 0;
}

float MathUtils::Distance2D(Vector3 pos, Vector3 target) {
  return (Vector3(pos.x, 0.0f, pos.z) - Vector3(target.x, 0.0f, target.z)).magnitude();
}

Vector3 MathUtils::ClosestPointOnLine(Vector3 a, Vector3 b, Vector3 p) {
  const Vector3 v = p - a;
  const Vector3 u = Vector3::Normalize(b - a);
  const float length = (b - a).magnitude();
  // The distance from a along the line, height included; the two tests below keep the result on
  // the segment.
  const float s = Vector3::Dot(u, v);
  if (s <= 0.0f) return a;
  if (s >= length) return b;
  return a + u * s;
}

float MathUtils::Parabola(float start, float end, float height, float t) {
  // Equals 4 * height * t * (1 - t) plus the straight line. From 0 to 2 with height 3, t = 0.5
  // gives 3 + 1 = 4, while t = 1.5 gives -9 + 2 = -7.
  return ((height * -4.0f) * t) * t + (height * 4.0f) * t + Mathf::Lerp(start, end, t);
}
