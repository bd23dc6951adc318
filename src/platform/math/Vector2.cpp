/*
 * Holds the Vector2 operations that need more than a line: stepping towards a point, limiting
 * length, mirroring and measuring angles in degrees.
 */
#include "platform/math/Vector2.h"

namespace eng {

Vector2 Vector2::MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta) {
  const Vector2 to = target - current;
  const float sqrDistance = to.sqrMagnitude();
  // A negative delta moves away from the target, so it must not pass the squared test.
  if (sqrDistance == 0.0f || (maxDistanceDelta >= 0.0f && sqrDistance <= maxDistanceDelta * maxDistanceDelta)) {
    return target;
  }
  const float distance = std::sqrt(sqrDistance);
  return current + to / distance * maxDistanceDelta;
}

Vector2 Vector2::ClampMagnitude(Vector2 v, float maxLength) {
  if (v.sqrMagnitude() > maxLength * maxLength) return v.normalized() * maxLength;
  return v;
}

Vector2 Vector2::Reflect(Vector2 direction, Vector2 normal) {
  // Mirrors correctly only for a normal of length 1.
  return -2.0f * Dot(normal, direction) * normal + direction;
}

float Vector2::Angle(Vector2 from, Vector2 to) {
  const float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
  if (denominator < kEpsilonNormalSqrt) return 0.0f;
  // Rounding can push the quotient just past 1, where acos gives NaN.
  const float cosine = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
  return std::acos(cosine) * Mathf::Rad2Deg;
}

float Vector2::SignedAngle(Vector2 from, Vector2 to) {
  // Opposite vectors have a cross product of zero, which Sign counts as positive: +180.
  return Angle(from, to) * Mathf::Sign(from.x * to.y - from.y * to.x);
}

}  // namespace eng
