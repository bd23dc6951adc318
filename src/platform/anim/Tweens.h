#pragma once

#include <concepts>
#include <functional>
#include <memory>
#include <string>

#include "platform/anim/Tween.h"
#include "platform/anim/TweenCores.h"
#include "platform/engine/Transform.h"

namespace eng {

// What a tween can work on: the shapes of the engine's graphics, groups, fills and UI rectangles.
template <class T>
concept HasColor = requires(T& t, Color c) {
  { t.GetColor() } -> std::convertible_to<Color>;
  t.SetColor(c);
};
template <class T>
concept HasAlpha = requires(T& t, float a) {
  { t.Alpha() } -> std::convertible_to<float>;
  t.SetAlpha(a);
};
template <class T>
concept HasVolume = requires(T& t, float v) {
  { t.Volume() } -> std::convertible_to<float>;
  t.SetVolume(v);
};
template <class T>
concept HasFillAmount = requires(T& t, float f) {
  { t.FillAmount() } -> std::convertible_to<float>;
  t.SetFillAmount(f);
};
template <class T>
concept HasAnchoredPosition = requires(T& t, Vector2 p) {
  { t.AnchoredPosition() } -> std::convertible_to<Vector2>;
  t.SetAnchoredPosition(p);
};
template <class T>
concept HasText = requires(T& t, std::string s) { t.SetText(s); };

// Making and controlling tweens. Every tween starts playing by itself on the next tween step; one
// made on an object (a transform, a graphic) dies with that object. Tweens name no easing take
// DefaultEase (OutQuad); sequences run linearly.
class Tweens {
 public:
  // Any value through a getter and a setter. Give it a target (SetTarget) when the setter reaches
  // into an object, so that the tween stops when the object is destroyed.
  static Tween To(std::function<float()> get, std::function<void(float)> set, float end, float duration);
  static Tween To(std::function<Vector2()> get, std::function<void(Vector2)> set, Vector2 end, float duration);
  static Tween To(std::function<Vector3()> get, std::function<void(Vector3)> set, Vector3 end, float duration);
  static Tween To(std::function<Color()> get, std::function<void(Color)> set, Color end, float duration);

  static Tween Move(Transform& transform, Vector3 to, float duration);
  static Tween LocalMove(Transform& transform, Vector3 to, float duration);
  static Tween Scale(Transform& transform, Vector3 to, float duration);
  static Tween Scale(Transform& transform, float to, float duration) { return Scale(transform, {to, to, to}, duration); }
  // Euler angles in degrees, each axis the short way round.
  static Tween Rotate(Transform& transform, Vector3 to, float duration);
  static Tween LocalRotate(Transform& transform, Vector3 to, float duration);

  // A brief overshoot by `punch` that springs back to where it started: `vibrato` swings per
  // second, `elasticity` (0..1) how far each swing goes past the start.
  static Tween PunchPosition(Transform& transform, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1.0f);
  static Tween PunchScale(Transform& transform, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1.0f);
  static Tween PunchRotation(Transform& transform, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1.0f);
  // Jitter of the local position in its plane (x and y) that ends at rest: `vibrato` shakes per
  // second, each turning up to `randomness` degrees from the opposite of the last; with fadeOut
  // each shake is weaker than the one before. Directions come from the general random generator.
  static Tween ShakePosition(Transform& transform, float duration, float strength = 1.0f, int vibrato = 10,
                             float randomness = 90.0f, bool snapping = false, bool fadeOut = true);

  template <HasColor G>
  static Tween ColorTo(G& graphic, Color to, float duration) {
    return On<Color>(graphic, [&graphic] { return graphic.GetColor(); }, [&graphic](Color c) { graphic.SetColor(c); }, to, duration);
  }
  // The alpha of a group, the volume of a sound source, or the colour's alpha of a graphic.
  template <class G>
    requires HasAlpha<G> || HasVolume<G> || HasColor<G>
  static Tween Fade(G& faded, float to, float duration) {
    if constexpr (HasAlpha<G>) {
      return On<float>(faded, [&faded] { return faded.Alpha(); }, [&faded](float a) { faded.SetAlpha(a); }, to, duration);
    } else if constexpr (HasVolume<G>) {
      return On<float>(faded, [&faded] { return faded.Volume(); }, [&faded](float v) { faded.SetVolume(v); }, to, duration);
    } else {
      return On<float>(faded, [&faded] { return faded.GetColor().a; },
                [&faded](float a) { faded.SetColor(faded.GetColor().WithAlpha(a)); }, to, duration);
    }
  }
  template <HasFillAmount I>
  static Tween FillAmount(I& image, float to, float duration) {
    return On<float>(image, [&image] { return image.FillAmount(); }, [&image](float f) { image.SetFillAmount(f); }, to, duration);
  }
  template <HasAnchoredPosition R>
  static Tween AnchorPos(R& rect, Vector2 to, float duration) {
    return On<Vector2>(rect, [&rect] { return rect.AnchoredPosition(); }, [&rect](Vector2 p) { rect.SetAnchoredPosition(p); }, to, duration);
  }
  template <HasAnchoredPosition R>
  static Tween AnchorPosY(R& rect, float to, float duration) {
    return On<float>(rect, [&rect] { return rect.AnchoredPosition().y; },
              [&rect](float y) { rect.SetAnchoredPosition({rect.AnchoredPosition().x, y}); }, to, duration);
  }
  // Counts a label from one whole number to another, written "N0" (group separators) or as plain
  // digits.
  template <HasText T>
  static Tween Counter(T& text, int from, int to, float duration, bool groupSeparators = true) {
    auto value = std::make_shared<float>(static_cast<float>(from));
    return On<float>(text, [value] { return *value; },
              [value, &text, groupSeparators](float v) {
                *value = v;
                text.SetText(CounterText(v, groupSeparators));
              },
              static_cast<float>(to), duration);
  }

  static Sequence NewSequence();

  static int Kill(int id, bool complete = false);
  static int Kill(const Object& target, bool complete = false);
  static void KillAll(bool complete = false);
  static bool IsTweening(int id);
  static bool IsTweening(const Object& target);

  static Ease DefaultEase() { return _defaultEase; }
  static void SetDefaultEase(Ease ease) { _defaultEase = ease; }

  // The text a counter shows for a value.
  static std::string CounterText(float value, bool groupSeparators);

 private:
  template <class T>
  static Tween On(const Object& owner, std::function<T()> get, std::function<void(T)> set, T to, float duration) {
    return Start(std::make_shared<detail::ValueCore<T>>(std::move(get), std::move(set), to), duration, &owner);
  }
  static Tween Start(std::shared_ptr<detail::TweenCore> core, float duration, const Object* target);
  static Tween Punch(Transform& transform, std::function<Vector3()> get, std::function<void(Vector3)> set, Vector3 punch,
                     float duration, int vibrato, float elasticity);

  static inline Ease _defaultEase = Ease::OutQuad;
};

}  // namespace eng
