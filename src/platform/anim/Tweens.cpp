/*
 * Builds tweens: a factory wraps a getter and a setter in a core, and Start sets its duration,
 * ease and target, hands it to TweenManager and returns a handle. Punches and shakes first work
 * out a list of offsets, which an OffsetPathCore then plays against the starting value. Sequences
 * skip Start and go straight to the manager. The kill and query functions forward to the same
 * manager.
 */
#include "platform/anim/Tweens.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/anim/SequenceCore.h"
#include "platform/anim/TweenManager.h"
#include "platform/core/NetFormat.h"
#include "platform/core/Random.h"

namespace eng {

namespace {

// The swing points of a punch: out by the punch, back past the start by `elasticity`, each swing
// smaller, the last one at rest.
std::vector<Vector3> PunchPoints(Vector3 punch, float duration, int vibrato, float elasticity) {
  // One point per swing, with the product cut to a whole number. At least two, so that there is
  // one swing and one rest point, even for a zero duration, and the decay below has a divisor.
  // With vibrato 10, 0.5 seconds, a punch of length 1 and elasticity 0.5 there are 5 points, which
  // lie at 1, -0.4, 0.6, -0.2 and 0 along the punch.
  const int count = std::max(2, static_cast<int>(static_cast<float>(vibrato) * duration));
  const float strength = punch.magnitude();
  const Vector3 direction = punch.normalized();
  const float decay = strength / static_cast<float>(count);
  elasticity = Mathf::Clamp01(elasticity);
  std::vector<Vector3> points(static_cast<std::size_t>(count));
  float magnitude = strength;
  for (int i = 0; i < count - 1; ++i) {
    if (i == 0) {
      points[0] = punch;
    } else if (i % 2 == 1) {
      points[static_cast<std::size_t>(i)] = direction * (-magnitude * elasticity);
    } else {
      points[static_cast<std::size_t>(i)] = direction * magnitude;
    }
    // The decay applies to backward swings too, before elasticity scales them, so a low elasticity
    // shortens the swings past the start without changing the outward ones.
    magnitude -= decay;
  }
  return points;  // the last point stays zero: rest
}

// Makes the offsets of a shake in x and y, with the last point left at zero so that it ends at
// rest. With fadeOut, strength 1 and 5 points, the distances are 1, 0.8, 0.6, 0.4 and 0; without
// it the first four stay at 1. A shake takes count - 1 draws from the general generator, so it
// shifts what later users of that generator get.
std::vector<Vector3> ShakePoints(float duration, float strength, int vibrato, float randomness, bool fadeOut) {
  Random& random = Random::General();
  const int count = std::max(2, static_cast<int>(static_cast<float>(vibrato) * duration));
  // At 180 the next shake can already go in any direction, so a larger value would add nothing.
  randomness = std::clamp(randomness, 0.0f, 180.0f);
  const float decay = strength / static_cast<float>(count);
  std::vector<Vector3> points(static_cast<std::size_t>(count));
  float magnitude = strength;
  float angle = random.Range(0.0f, 360.0f);
  for (int i = 0; i < count - 1; ++i) {
    if (i > 0) {
      // Turns to the opposite side, then strays by up to randomness. From 30 degrees with
      // randomness 90 the next angle lies between -240 and -60.
      angle = angle - 180.0f + random.Range(-randomness, randomness);
    }
    const float radians = angle * Mathf::Deg2Rad;
    points[static_cast<std::size_t>(i)] = {std::cos(radians) * magnitude, std::sin(radians) * magnitude, 0.0f};
    if (fadeOut) {
      magnitude -= decay;
    }
  }
  return points;
}

}  // namespace

// Shared last step of the factories for values, punches and shakes. A negative duration becomes 0.
// The default ease is read now, so a later SetDefaultEase leaves this tween as it is. The core is
// already with the manager when the handle returns, but it is not stepped before the next Update,
// which leaves the caller time to configure it.
Tween Tweens::Start(std::shared_ptr<detail::TweenCore> core, float duration, const Object* target) {
  core->duration = std::max(0.0f, duration);
  core->ease = _defaultEase;
  if (target != nullptr) {
    core->target = target;
    // The raw pointer alone cannot tell that the object has been destroyed, so the object's
    // lifetime is kept beside it for that check.
    core->targetLife = target->Lifetime();
    core->hasTarget = true;
  }
  TweenManager::Instance().Add(core);
  return Tween(std::move(core));
}

// Passes no target, so nothing ends the tween when something the functions refer to is destroyed.
// The caller must keep that alive or set a target. The same holds for the other To overloads.
Tween Tweens::To(std::function<float()> get, std::function<void(float)> set, float end, float duration) {
  return Start(std::make_shared<detail::ValueCore<float>>(std::move(get), std::move(set), end), duration, nullptr);
}

Tween Tweens::To(std::function<Vector2()> get, std::function<void(Vector2)> set, Vector2 end, float duration) {
  return Start(std::make_shared<detail::ValueCore<Vector2>>(std::move(get), std::move(set), end), duration, nullptr);
}

Tween Tweens::To(std::function<Vector3()> get, std::function<void(Vector3)> set, Vector3 end, float duration) {
  return Start(std::make_shared<detail::ValueCore<Vector3>>(std::move(get), std::move(set), end), duration, nullptr);
}

Tween Tweens::To(std::function<Color()> get, std::function<void(Color)> set, Color end, float duration) {
  return Start(std::make_shared<detail::ValueCore<Color>>(std::move(get), std::move(set), end), duration, nullptr);
}

// The lambdas hold the transform by reference. That works because On also records it as the
// target, and the manager checks the target before each step, ahead of any call to the lambdas.
// The other transform tweens depend on this too.
Tween Tweens::Move(Transform& t, Vector3 to, float duration) {
  return On<Vector3>(t, [&t] { return t.Position(); }, [&t](Vector3 v) { t.SetPosition(v); }, to, duration);
}

Tween Tweens::LocalMove(Transform& t, Vector3 to, float duration) {
  return On<Vector3>(t, [&t] { return t.LocalPosition(); }, [&t](Vector3 v) { t.SetLocalPosition(v); }, to, duration);
}

Tween Tweens::Scale(Transform& t, Vector3 to, float duration) {
  return On<Vector3>(t, [&t] { return t.LocalScale(); }, [&t](Vector3 v) { t.SetLocalScale(v); }, to, duration);
}

Tween Tweens::Rotate(Transform& t, Vector3 to, float duration) {
  // Calls Start directly because On would build a ValueCore, while angles need an EulerCore to
  // take the short way round.
  return Start(std::make_shared<detail::EulerCore>([&t] { return t.EulerAngles(); }, [&t](Vector3 v) { t.SetEulerAngles(v); }, to),
               duration, &t);
}

Tween Tweens::LocalRotate(Transform& t, Vector3 to, float duration) {
  return Start(std::make_shared<detail::EulerCore>([&t] { return t.LocalEulerAngles(); },
                                                   [&t](Vector3 v) { t.SetLocalEulerAngles(v); }, to),
               duration, &t);
}

Tween Tweens::Punch(Transform& t, std::function<Vector3()> get, std::function<void(Vector3)> set, Vector3 punch,
                    float duration, int vibrato, float elasticity) {
  // The duration is clamped here as well as in Start, because the number of points is worked out
  // before Start runs.
  auto core = std::make_shared<detail::OffsetPathCore>(std::move(get), std::move(set),
                                                       PunchPoints(punch, std::max(0.0f, duration), vibrato, elasticity));
  Tween tween = Start(core, duration, &t);
  // Must follow Start, which would overwrite it with the default ease.
  core->ease = Ease::OutQuad;
  return tween;
}

Tween Tweens::PunchPosition(Transform& t, Vector3 punch, float duration, int vibrato, float elasticity) {
  return Punch(t, [&t] { return t.LocalPosition(); }, [&t](Vector3 v) { t.SetLocalPosition(v); }, punch, duration, vibrato,
               elasticity);
}

Tween Tweens::PunchScale(Transform& t, Vector3 punch, float duration, int vibrato, float elasticity) {
  return Punch(t, [&t] { return t.LocalScale(); }, [&t](Vector3 v) { t.SetLocalScale(v); }, punch, duration, vibrato, elasticity);
}

Tween Tweens::PunchRotation(Transform& t, Vector3 punch, float duration, int vibrato, float elasticity) {
  return Punch(t, [&t] { return t.LocalEulerAngles(); }, [&t](Vector3 v) { t.SetLocalEulerAngles(v); }, punch, duration, vibrato,
               elasticity);
}

Tween Tweens::ShakePosition(Transform& t, float duration, float strength, int vibrato, float randomness, bool snapping,
                            bool fadeOut) {
  auto core = std::make_shared<detail::OffsetPathCore>(
      [&t] { return t.LocalPosition(); }, [&t](Vector3 v) { t.SetLocalPosition(v); },
      ShakePoints(std::max(0.0f, duration), strength, vibrato, randomness, fadeOut));
  Tween tween = Start(core, duration, &t);
  // Set after Start for the same reason as in Punch, so a shake ignores the default ease.
  core->ease = Ease::Linear;
  core->snapping = snapping;
  return tween;
}

// Without Start a sequence gets neither the default ease nor a target.
Sequence Tweens::NewSequence() {
  auto core = std::make_shared<detail::SequenceCore>();
  TweenManager::Instance().Add(core);
  return Sequence(std::move(core));
}

int Tweens::Kill(int id, bool complete) { return TweenManager::Instance().Kill(id, complete); }
int Tweens::Kill(const Object& target, bool complete) { return TweenManager::Instance().Kill(target, complete); }
void Tweens::KillAll(bool complete) { TweenManager::Instance().KillAll(complete); }
bool Tweens::IsTweening(int id) { return TweenManager::Instance().IsTweening(id); }
bool Tweens::IsTweening(const Object& target) { return TweenManager::Instance().IsTweening(target); }

std::string Tweens::CounterText(float value, bool groupSeparators) {
  // Rounds to the nearest whole number instead of cutting, so a count that reaches 9.9999 shows
  // 10. In the default rounding mode halves go to the even neighbour: 2.5 shows 2 and 3.5 shows 4.
  const auto whole = static_cast<long long>(std::nearbyint(value));
  return groupSeparators ? NetFormat::Format(whole, "N0") : std::to_string(whole);
}

}  // namespace eng
