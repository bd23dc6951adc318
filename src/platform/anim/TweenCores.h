/*
 * Holds the tween kinds that write values through a getter and a setter. Capture reads the start
 * value once, when the tween first passes its delay, and Apply then computes a value from the
 * eased progress and hands it to the setter. The Mix and Snap overloads let one template serve
 * floats, vectors and colours.
 */
#pragma once

#include <cmath>
#include <functional>
#include <vector>

#include "platform/anim/Tween.h"
#include "platform/gfx/Color.h"
#include "platform/math/Mathf.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace eng::detail {

// Unclamped, so an ease that overshoots 1 carries the value past its end and back.
inline float Mix(float a, float b, float t) { return Mathf::LerpUnclamped(a, b, t); }
inline Vector2 Mix(Vector2 a, Vector2 b, float t) { return Vector2::LerpUnclamped(a, b, t); }
inline Vector3 Mix(Vector3 a, Vector3 b, float t) { return Vector3::LerpUnclamped(a, b, t); }
inline Color Mix(Color a, Color b, float t) { return Color::LerpUnclamped(a, b, t); }

// Halves go to the even neighbour in the default rounding mode: 2.5 becomes 2 and 3.5 becomes 4.
inline float Snap(float v) { return std::nearbyint(v); }
inline Vector2 Snap(Vector2 v) { return {Snap(v.x), Snap(v.y)}; }
inline Vector3 Snap(Vector3 v) { return {Snap(v.x), Snap(v.y), Snap(v.z)}; }
// Colours pass unchanged, as rounding channels to whole numbers would destroy them.
inline Color Snap(Color c) { return c; }

// A value read from its owner when the tween starts and moved to an end value.
template <class T>
class ValueCore : public TweenCore {
 public:
  ValueCore(std::function<T()> get, std::function<void(T)> set, T end)
      : _get(std::move(get)), _set(std::move(set)), _end(end) {}

 protected:
  void Capture() override { _start = _get(); }
  void Apply(float eased, float /*linear*/, int /*loop*/) override {
    const T value = Mix(_start, _end, eased);
    _set(snapping ? Snap(value) : value);
  }

  std::function<T()> _get;
  std::function<void(T)> _set;
  T _start{};
  T _end;
};

// Euler angles that turn the short way round on every axis.
class EulerCore final : public ValueCore<Vector3> {
 public:
  using ValueCore::ValueCore;

 protected:
  void Capture() override {
    _start = _get();
    // Rewrites the end relative to the start: from 350 to 10 degrees the difference is 20, so the
    // end becomes 370 and the plain mix turns forward.
    _end = {_start.x + Mathf::DeltaAngle(_start.x, _end.x), _start.y + Mathf::DeltaAngle(_start.y, _end.y),
            _start.z + Mathf::DeltaAngle(_start.z, _end.z)};
  }
};

// An offset from the start value along a path of points, ending back at rest: punches and shakes.
class OffsetPathCore final : public TweenCore {
 public:
  OffsetPathCore(std::function<Vector3()> get, std::function<void(Vector3)> set, std::vector<Vector3> points)
      : _get(std::move(get)), _set(std::move(set)), _points(std::move(points)) {}

 protected:
  void Capture() override { _start = _get(); }
  void Apply(float eased, float /*linear*/, int /*loop*/) override {
    const float along = Mathf::Clamp01(eased) * static_cast<float>(_points.size());
    // Each point ends one equal share of the progress. With four points, 0.625 gives 2.5: segment
    // 2, halfway from the second point to the third. At 1 the index would be 4, so it is held at 3
    // and the mix lands exactly on the last point.
    const auto segment = std::min(static_cast<std::size_t>(along), _points.size() - 1);
    const Vector3 from = segment == 0 ? Vector3{} : _points[segment - 1];
    const Vector3 offset = Vector3::LerpUnclamped(from, _points[segment], along - static_cast<float>(segment));
    const Vector3 value = _start + offset;
    _set(snapping ? Snap(value) : value);
  }

 private:
  std::function<Vector3()> _get;
  std::function<void(Vector3)> _set;
  std::vector<Vector3> _points;
  Vector3 _start;
};

}  // namespace eng::detail
