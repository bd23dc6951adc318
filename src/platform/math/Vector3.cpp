/*
 * Implements the longer Vector3 operations: bounded steps, projections, reflection, angles and a
 * damped spring. They are stateless; the spring's velocity lives with the caller, who passes the
 * same variable back on each call.
 */
#include "platform/math/Vector3.h"

namespace eng {

Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta) {
  const Vector3 to = target - current;
  const float sqrDistance = to.sqrMagnitude();
  // Without the sign check, a delta of -5 would square to 25 and snap to a target 3 away instead
  // of backing off from it.
  if (sqrDistance == 0.0f || (maxDistanceDelta >= 0.0f && sqrDistance <= maxDistanceDelta * maxDistanceDelta)) {
    return target;
  }
  const float distance = std::sqrt(sqrDistance);
  return current + to / distance * maxDistanceDelta;
}

Vector3 Vector3::ClampMagnitude(Vector3 v, float maxLength) {
  if (v.sqrMagnitude() > maxLength * maxLength) return v.normalized() * maxLength;
  return v;
}

Vector3 Vector3::Project(Vector3 v, Vector3 onNormal) {
  const float sqrMag = Dot(onNormal, onNormal);
  // Epsilon is the smallest positive float, so this catches only a squared length of zero,
  // including one that underflowed. Dividing by sqrMag lets onNormal have any other length.
  if (sqrMag < Mathf::Epsilon) return zero;
  return onNormal * (Dot(v, onNormal) / sqrMag);
}

Vector3 Vector3::ProjectOnPlane(Vector3 v, Vector3 planeNormal) {
  const float sqrMag = Dot(planeNormal, planeNormal);
  if (sqrMag < Mathf::Epsilon) return v;
  return v - planeNormal * (Dot(v, planeNormal) / sqrMag);
}

Vector3 Vector3::Reflect(Vector3 direction, Vector3 normal) {
  return -2.0f * Dot(normal, direction) * normal + direction;
}

float Vector3::Angle(Vector3 from, Vector3 to) {
  const float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
  if (denominator < kEpsilonNormalSqrt) return 0.0f;
  const float cosine = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
  return std::acos(cosine) * Mathf::Rad2Deg;
}

float Vector3::SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
  // From right to up the cross product is +z, so the result is +90 about forward and -90 about
  // back.
  return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
}

Vector3 Vector3::SmoothDamp(Vector3 current, Vector3 target, Vector3& currentVelocity, float smoothTime,
                            float deltaTime, float maxSpeed) {
  // The scalar spring of Mathf::SmoothDamp on all three axes at once, its speed limit on the length.
  smoothTime = Mathf::Max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  // Approximates exp(-x) without calling it: smoothTime 0.5 and deltaTime 0.25 give omega 4, x 1
  // and decay 1 / 2.715, about 0.368.
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const Vector3 originalTarget = target;
  // The speed limit becomes a distance limit: at maxSpeed 10 and smoothTime 0.5, the spring feels
  // a gap of at most 5. An infinite maxSpeed never shortens the gap.
  const float maxChange = maxSpeed * smoothTime;
  Vector3 change = current - target;
  const float sqrChange = change.sqrMagnitude();
  if (sqrChange > maxChange * maxChange) change = change / std::sqrt(sqrChange) * maxChange;
  // The spring runs towards this nearer point when the gap was shortened, so the real target is
  // kept aside for the overshoot test.
  target = current - change;
  const Vector3 temp = (currentVelocity + omega * change) * deltaTime;
  currentVelocity = (currentVelocity - omega * temp) * decay;
  Vector3 output = target + (change + temp) * decay;
  // Never overshoot the target.
  if (Dot(originalTarget - current, output - originalTarget) > 0.0f) {
    output = originalTarget;
    currentVelocity = zero;
  }
  return output;
}

}  // namespace eng
