#pragma once

#include <type_traits>

#include "platform/math/Mathf.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace eng {

// Critically damped following for gauges and followers: the value moves toward a moving target
// without overshoot, gets there in about smoothTime, and keeps its velocity between frames in the
// caller's state. Floats and 3-vectors are math's; 2-vectors (UI positions) go through the same
// spring.
inline Vector2 SmoothDamp(Vector2 current, Vector2 target, Vector2& velocity, float smoothTime, float deltaTime,
                          float maxSpeed = Mathf::Infinity) {
  Vector3 velocity3{velocity.x, velocity.y, 0.0f};
  const Vector3 result = Vector3::SmoothDamp({current.x, current.y, 0.0f}, {target.x, target.y, 0.0f}, velocity3,
                                             smoothTime, deltaTime, maxSpeed);
  velocity = {velocity3.x, velocity3.y};
  return {result.x, result.y};
}

// A value that follows its target by smooth damping, holding its own velocity.
template <class T>
class SmoothFollower {
 public:
  explicit SmoothFollower(T value = T{}, float smoothTime = 0.1f) : _value(value), _smoothTime(smoothTime) {}

  const T& Value() const { return _value; }
  const T& Velocity() const { return _velocity; }
  // Jumps there and stops, for a fresh start (a reused gauge).
  void Reset(T value) {
    _value = value;
    _velocity = T{};
  }
  const T& Step(T target, float deltaTime) {
    if constexpr (std::is_same_v<T, float>) {
      _value = Mathf::SmoothDamp(_value, target, _velocity, _smoothTime, deltaTime);
    } else if constexpr (std::is_same_v<T, Vector3>) {
      _value = Vector3::SmoothDamp(_value, target, _velocity, _smoothTime, deltaTime);
    } else {
      _value = SmoothDamp(_value, target, _velocity, _smoothTime, deltaTime);
    }
    return _value;
  }

 private:
  T _value;
  T _velocity{};
  float _smoothTime;
};

}  // namespace eng
