#pragma once

#include <vector>

// One key of a float curve: the value at a time and the slopes on either side of it.
struct Keyframe {
  float time = 0.0f;
  float value = 0.0f;
  float inTangent = 0.0f;
  float outTangent = 0.0f;
};

// A keyed float curve, as effect authors draw them: cubic Hermite between neighbouring keys, held
// flat before the first key and after the last.
class FloatCurve {
 public:
  FloatCurve() = default;
  explicit FloatCurve(std::vector<Keyframe> keys);

  // Sorted by time.
  const std::vector<Keyframe>& Keys() const { return _keys; }
  // 0 for a curve without keys.
  float Evaluate(float time) const;

 private:
  std::vector<Keyframe> _keys;
};
