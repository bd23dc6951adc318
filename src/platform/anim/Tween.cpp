/*
 * Turns elapsed time into values. Goto maps a time to a loop and a position within it, eases that
 * and passes it to the virtual Apply. A sequence's Apply maps its own eased position onto its
 * timeline and calls Goto on its entries, so sequences can nest. The Sequence methods build that
 * timeline by adopting tweens, which from then on are driven by their parent and ignore Kill.
 */
#include "platform/anim/Tween.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/anim/SequenceCore.h"
#include "platform/anim/TweenManager.h"

namespace eng {

namespace detail {

// A delay of 0.5 with three loops of 2 seconds gives 6.5. Zero loops count as one, and an endless
// tween without a duration is finite here, because repeating it would take no time.
double TweenCore::FullDuration() const {
  if (loops < 0 && duration > 0.0f) {
    return kEndless;
  }
  return static_cast<double>(delay) + static_cast<double>(duration) * std::max(loops, 1);
}

// The life token is checked besides the address, since a new object may occupy the address of a
// destroyed one.
bool TweenCore::Targets(const Object* object) const { return hasTarget && target == object && targetLife.IsAlive(); }

bool TweenCore::Goto(double time) {
  elapsed = time;
  if (time < delay || TargetGone()) {
    return false;
  }
  // Start values are captured once. Rewinding leaves started set, so a replay begins from the same
  // values instead of from where the last round ended.
  if (!started) {
    started = true;
    Capture();
  }
  const double t = time - delay;
  int loop = 0;
  double position = 1.0;
  bool done = false;
  if (duration > 0.0f) {
    // The cap keeps the conversion to int below in range.
    const double cycles = std::min(t / duration, 1e9);
    loop = static_cast<int>(std::floor(cycles));
    position = cycles - loop;
    // Past the end, the last loop is held at its end instead of starting another. With duration 2
    // and three loops, t = 5 gives loop 2 at 0.5, while t = 6 would give loop 3 and becomes loop 2
    // at 1.
    if (loops >= 0 && loop >= loops) {
      loop = loops - 1;
      position = 1.0;
      done = true;
    }
  } else {
    loop = std::max(loops, 1) - 1;
    done = true;
  }
  // Odd loops run backwards, so a yoyo with two loops finishes on its start value.
  if (loopType == LoopType::Yoyo && loop % 2 == 1) {
    position = 1.0 - position;
  }
  const auto linear = static_cast<float>(position);
  Apply(Evaluate(ease, linear), linear, loop);
  if (done && !completed) {
    // Set before the action runs, so that an action which comes back here cannot trigger itself
    // again.
    completed = true;
    if (onComplete) {
      const auto action = onComplete;  // the action may replace itself
      action();
    }
  }
  return done;
}

void SequenceCore::SetLength(double length) {
  _length = std::max(0.0, length);
  duration = static_cast<float>(_length);
}

// The tween's full duration is read now, so a delay or loop count changed afterwards does not
// lengthen the timeline. Added at 1 with a 2.5 second span, it stretches a length of 2 to 3.5. The
// start is remembered for Join; callbacks leave it alone.
void SequenceCore::Add(double at, std::shared_ptr<TweenCore> tween) {
  at = std::max(0.0, at);
  if (tween->loops < 0) {
    tween->loops = 1;  // a timeline needs an end
  }
  _lastStart = at;
  SetLength(std::max(_length, at + tween->FullDuration()));
  _entries.push_back({at, std::move(tween), nullptr, false});
}

void SequenceCore::Add(double at, std::function<void()> callback) {
  at = std::max(0.0, at);
  SetLength(std::max(_length, at));
  _entries.push_back({at, nullptr, std::move(callback), false});
}

// Children count only while they run: those not yet started or already completed are passed over.
bool SequenceCore::TargetsDeep(const Object* object) const {
  if (Targets(object)) {
    return true;
  }
  return std::any_of(_entries.begin(), _entries.end(), [&](const Entry& entry) {
    return entry.tween && !entry.tween->completed && entry.tween->started && entry.tween->TargetsDeep(object);
  });
}

void SequenceCore::Rewind() {
  completed = false;
  _loop = 0;
  for (Entry& entry : _entries) {
    entry.fired = false;
    if (entry.tween) entry.tween->Rewind();
  }
}

void SequenceCore::Apply(float eased, float /*linear*/, int loop) {
  if (loop != _loop) {
    // A new round: callbacks fire again and tweens play again from their start values.
    const int round = loop;
    // Rewind resets _loop to 0, so the new round has to be stored after it.
    Rewind();
    _loop = round;
  }
  const double at = static_cast<double>(eased) * _length;
  // Entries in the order they were added, so that a long step keeps the timeline's order.
  for (std::size_t i = 0; i < _entries.size(); ++i) {
    Entry& entry = _entries[i];
    if (entry.tween) {
      const double local = at - entry.start;
      // A tween not reached yet stays untouched, so its start values are not captured early. One
      // that has started is still moved when the timeline lies before it, as after a restart.
      // Finished tweens are applied again on every step, so where two started tweens set the same
      // property, the one added later wins.
      if (local < 0.0 && !entry.tween->started) continue;
      entry.tween->Goto(std::clamp(local, 0.0, entry.tween->FullDuration()));
    } else if (!entry.fired && at >= entry.start) {
      entry.fired = true;
      // Copied because the callback may add entries, which can move the vector's storage while it
      // runs.
      const auto callback = entry.callback;
      callback();
    }
  }
}

}  // namespace detail

void TweenBase::Kill(bool complete) {
  if (!_core || _core->killed || _core->nested) {
    return;
  }
  const std::shared_ptr<detail::TweenCore> core = _core;  // the completion may drop this handle
  // Marked first, so a completion action that kills the same tween returns at once.
  core->killed = true;
  if (complete && !core->completed) {
    double end = core->FullDuration();
    if (end == detail::TweenCore::kEndless) {
      // An endless tween completes at the end of the loop it is in.
      const double cycle = core->duration;
      end = core->delay + cycle * (std::floor(std::max(0.0, core->elapsed - core->delay) / cycle) + 1.0);
    }
    if (!core->TargetGone()) {
      core->Goto(end);
    }
    // Goto was skipped for a destroyed target, and an endless tween has no last loop to complete.
    // The completion still runs once in both cases.
    if (!core->completed) {
      core->completed = true;
      if (core->onComplete) {
        const auto action = core->onComplete;
        action();
      }
    }
  }
}

namespace {

std::shared_ptr<detail::SequenceCore> SequenceOf(const std::shared_ptr<detail::TweenCore>& core) {
  auto sequence = std::dynamic_pointer_cast<detail::SequenceCore>(core);
  if (!sequence) {
    throw std::logic_error("this sequence handle is empty: make sequences with Tweens::NewSequence");
  }
  return sequence;
}

std::shared_ptr<detail::TweenCore> Adoptable(const std::shared_ptr<detail::TweenCore>& owner, const TweenBase& tween) {
  const std::shared_ptr<detail::TweenCore>& core = tween.Core();
  if (!core) {
    throw std::logic_error("an empty tween cannot go into a sequence");
  }
  if (core == owner) {
    throw std::logic_error("a sequence cannot hold itself");
  }
  if (core->nested) {
    throw std::logic_error("the tween is in a sequence already");
  }
  // The manager drops it from its own list on its next update: from now on the sequence runs it.
  core->nested = true;
  core->killed = false;
  core->elapsed = 0.0;
  return core;
}

}  // namespace

// The sequence handle is checked before the tween is adopted, so an empty handle throws without
// marking the tween nested.
Sequence& Sequence::Append(const TweenBase& tween) {
  auto sequence = SequenceOf(_core);
  sequence->Add(sequence->Length(), Adoptable(_core, tween));
  return *this;
}

Sequence& Sequence::Join(const TweenBase& tween) {
  auto sequence = SequenceOf(_core);
  sequence->Add(sequence->LastStart(), Adoptable(_core, tween));
  return *this;
}

Sequence& Sequence::Insert(float at, const TweenBase& tween) {
  SequenceOf(_core)->Add(at, Adoptable(_core, tween));
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  SequenceOf(_core)->Extend(std::max(0.0f, seconds));
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
  auto sequence = SequenceOf(_core);
  sequence->Add(sequence->Length(), std::move(callback));
  return *this;
}

Sequence& Sequence::InsertCallback(float at, std::function<void()> callback) {
  SequenceOf(_core)->Add(at, std::move(callback));
  return *this;
}

}  // namespace eng
