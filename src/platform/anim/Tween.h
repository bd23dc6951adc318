#pragma once

#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "platform/anim/Ease.h"
#include "platform/engine/Lifetime.h"
#include "platform/engine/Object.h"

namespace eng {

enum class LoopType { Restart, Yoyo };

namespace detail {

// The shared state of one tween or sequence. Handles, the manager and a parent sequence share it.
class TweenCore {
 public:
  static constexpr double kEndless = std::numeric_limits<double>::infinity();

  virtual ~TweenCore() = default;

  // Moves to `time` seconds since the tween began, its delay included: captures the start values
  // on the first step past the delay, applies the value and runs the completion once the end is
  // reached. Returns true when complete. A destroyed target is not touched.
  bool Goto(double time);
  // Delay plus every loop; kEndless for endless loops.
  double FullDuration() const;
  bool TargetGone() const { return hasTarget && !targetLife.IsAlive(); }
  bool Targets(const Object* object) const;
  virtual bool TargetsDeep(const Object* object) const { return Targets(object); }
  // Rewinds to before its start, for a restarting parent sequence.
  virtual void Rewind() { completed = false; }

  int id = 0;
  const Object* target = nullptr;
  LifetimeToken targetLife;
  bool hasTarget = false;
  float delay = 0.0f;
  float duration = 0.0f;
  int loops = 1;  // -1: endless
  LoopType loopType = LoopType::Restart;
  Ease ease = Ease::OutQuad;
  bool unscaled = false;
  bool snapping = false;
  std::function<void()> onComplete;

  double elapsed = 0.0;
  bool started = false;
  bool completed = false;
  bool killed = false;
  bool nested = false;

 protected:
  // Reads the start values from the target.
  virtual void Capture() {}
  // Sets the value at one point of a loop: `eased` through the curve, `linear` the plain progress.
  virtual void Apply(float eased, float linear, int loop) = 0;
};

}  // namespace detail

// What every tween handle offers. A handle is cheap to copy; copies share the tween. A handle to
// a finished or killed tween stays valid and reads inactive.
class TweenBase {
 public:
  bool IsActive() const { return _core && !_core->killed && !_core->completed; }
  explicit operator bool() const { return IsActive(); }
  int Id() const { return _core ? _core->id : 0; }
  float Duration() const { return _core ? _core->duration : 0.0f; }
  double Elapsed() const { return _core ? _core->elapsed : 0.0; }
  // Stops the tween where it is; with complete, first jumps to its end and runs its completion.
  // Tweens inside a sequence are stopped through the sequence.
  void Kill(bool complete = false);
  void Complete() { Kill(true); }

  const std::shared_ptr<detail::TweenCore>& Core() const { return _core; }

 protected:
  TweenBase() = default;
  explicit TweenBase(std::shared_ptr<detail::TweenCore> core) : _core(std::move(core)) {}

  std::shared_ptr<detail::TweenCore> _core;
};

// The settings every tween and sequence takes, chained: `tween.SetDelay(0.1f).SetEase(...)`.
template <class Self>
class TweenSettings : public TweenBase {
 public:
  // The id that Tweens::Kill(id) and IsTweening(id) find. 0 is no id.
  Self& SetId(int id) { return Set([&](auto& c) { c.id = id; }); }
  Self& SetDelay(float seconds) { return Set([&](auto& c) { c.delay = seconds > 0.0f ? seconds : 0.0f; }); }
  // loops -1 repeats without end; Yoyo runs every second loop backwards.
  Self& SetLoops(int loops, LoopType type = LoopType::Restart) {
    return Set([&](auto& c) {
      c.loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
      c.loopType = type;
    });
  }
  Self& SetEase(Ease ease) { return Set([&](auto& c) { c.ease = ease; }); }
  // Real time, unaffected by Time's time scale (a pause or a slow motion).
  Self& SetUnscaledTime(bool unscaled = true) { return Set([&](auto& c) { c.unscaled = unscaled; }); }
  // Values round to whole units.
  Self& SetSnapping(bool snapping = true) { return Set([&](auto& c) { c.snapping = snapping; }); }
  // The object the tween dies with and that Kill(target) and IsTweening(target) find. Tweens of
  // a transform, a graphic or a group take their object already.
  Self& SetTarget(const Object& target);
  // Runs once, when the tween reaches its end (also when killed with complete).
  Self& OnComplete(std::function<void()> action) { return Set([&](auto& c) { c.onComplete = std::move(action); }); }

 protected:
  using TweenBase::TweenBase;
  TweenSettings() = default;

 private:
  template <class F>
  Self& Set(F&& change) {
    if (_core) change(*_core);
    return static_cast<Self&>(*this);
  }
};

// One value moving from where it is to where it goes.
class Tween : public TweenSettings<Tween> {
 public:
  Tween() = default;
  explicit Tween(std::shared_ptr<detail::TweenCore> core) : TweenSettings(std::move(core)) {}
};

// Tweens and callbacks on one timeline. A tween put into a sequence is the sequence's: it no
// longer runs by itself, and its start values are read when the sequence reaches it.
class Sequence : public TweenSettings<Sequence> {
 public:
  Sequence() = default;
  explicit Sequence(std::shared_ptr<detail::TweenCore> core) : TweenSettings(std::move(core)) {}

  // After everything so far.
  Sequence& Append(const TweenBase& tween);
  // At the same time as the last appended (or inserted) tween.
  Sequence& Join(const TweenBase& tween);
  Sequence& Insert(float at, const TweenBase& tween);
  Sequence& AppendInterval(float seconds);
  Sequence& AppendCallback(std::function<void()> callback);
  Sequence& InsertCallback(float at, std::function<void()> callback);
};

template <class Self>
Self& TweenSettings<Self>::SetTarget(const Object& target) {
  return Set([&](auto& c) {
    c.target = &target;
    c.targetLife = target.Lifetime();
    c.hasTarget = true;
  });
}

}  // namespace eng
