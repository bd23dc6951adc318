/*
 * Eases a value towards a target one time step per call; the caller's velocity is the only state
 * kept between calls.
 */
#include "platform/math/Mathf.h"

namespace eng {

float Mathf::SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float deltaTime,
                        float maxSpeed) {
  // A critically damped spring, its exponential decay approximated by a cubic.
  smoothTime = Max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float originalTarget = target;
  const float maxChange = maxSpeed * smoothTime;
  // Limits the pull of a distant target: from 0 to 10 with maxChange 2, change is -2 and the
  // working target becomes 2.
  const float change = Clamp(current - target, -maxChange, maxChange);
  target = current - change;
  const float temp = (currentVelocity + omega * change) * deltaTime;
  currentVelocity = (currentVelocity - omega * temp) * decay;
  float output = target + (change + temp) * decay;
  // Never overshoot the target.
  if ((originalTarget - current > 0.0f) == (output > originalTarget)) {
    output = originalTarget;
    // Speed left over here could carry the next call past the target.
    currentVelocity = 0.0f;
  }
  return output;
}

}  // namespace eng
