/*
 * Evaluates an easing curve by picking the tweeny curve for the enumerator and running it from 0
 * to 1. Progress is clamped first and both ends are answered directly, so the curves see only
 * values strictly between 0 and 1.
 */
#include "platform/anim/Ease.h"

#include <algorithm>
#include <cstdint>  // tweeny needs it and does not include it
#include <tweeny/easing.h>

namespace eng {

namespace {

// A template because each tweeny curve is a type of its own.
template <class Curve>
float Run(const Curve& curve, float t) {
  // Tweeny takes its value type from the end points, so they are floats. With quadraticIn, 0.5
  // gives 0.25.
  return curve.run(t, 0.0f, 1.0f);
}

}  // namespace

float Evaluate(Ease ease, float t) {
  // A tween that steps past its end, say to 1.2, rests at 1.
  t = std::clamp(t, 0.0f, 1.0f);
  // The ends are exact whatever the curve's arithmetic does there.
  if (t <= 0.0f) return 0.0f;
  if (t >= 1.0f) return 1.0f;
  using e = tweeny::easing;
  // There is no default, so a compiler that warns about unhandled enumerators can point out a
  // missing curve.
  switch (ease) {
    case Ease::Linear: return Run(e::linear, t);
    case Ease::InSine: return Run(e::sinusoidalIn, t);
    case Ease::OutSine: return Run(e::sinusoidalOut, t);
    case Ease::InOutSine: return Run(e::sinusoidalInOut, t);
    case Ease::InQuad: return Run(e::quadraticIn, t);
    case Ease::OutQuad: return Run(e::quadraticOut, t);
    case Ease::InOutQuad: return Run(e::quadraticInOut, t);
    case Ease::InCubic: return Run(e::cubicIn, t);
    case Ease::OutCubic: return Run(e::cubicOut, t);
    case Ease::InOutCubic: return Run(e::cubicInOut, t);
    case Ease::InQuart: return Run(e::quarticIn, t);
    case Ease::OutQuart: return Run(e::quarticOut, t);
    case Ease::InOutQuart: return Run(e::quarticInOut, t);
    case Ease::InQuint: return Run(e::quinticIn, t);
    case Ease::OutQuint: return Run(e::quinticOut, t);
    case Ease::InOutQuint: return Run(e::quinticInOut, t);
    case Ease::InExpo: return Run(e::exponentialIn, t);
    case Ease::OutExpo: return Run(e::exponentialOut, t);
    case Ease::InOutExpo: return Run(e::exponentialInOut, t);
    case Ease::InCirc: return Run(e::circularIn, t);
    case Ease::OutCirc: return Run(e::circularOut, t);
    case Ease::InOutCirc: return Run(e::circularInOut, t);
    case Ease::InBack: return Run(e::backIn, t);
    case Ease::OutBack: return Run(e::backOut, t);
    case Ease::InOutBack: return Run(e::backInOut, t);
    case Ease::InElastic: return Run(e::elasticIn, t);
    case Ease::OutElastic: return Run(e::elasticOut, t);
    case Ease::InOutElastic: return Run(e::elasticInOut, t);
    case Ease::InBounce: return Run(e::bounceIn, t);
    case Ease::OutBounce: return Run(e::bounceOut, t);
    case Ease::InOutBounce: return Run(e::bounceInOut, t);
  }
  // Only a value outside the enumerators gets here, and it is treated as linear.
  return t;
}

}  // namespace eng
