#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/anim/Tween.h"

namespace eng::detail {

// A sequence's timeline: tweens and callbacks at start times, played as one tween whose progress
// is the time along the line.
class SequenceCore final : public TweenCore {
 public:
  SequenceCore() { ease = Ease::Linear; }

  void Add(double at, std::shared_ptr<TweenCore> tween);
  void Add(double at, std::function<void()> callback);
  // The end of the line so far, and where the last tween was placed (for Join).
  double Length() const { return _length; }
  double LastStart() const { return _lastStart; }
  void Extend(double seconds) { SetLength(_length + seconds); }

  bool TargetsDeep(const Object* object) const override;
  void Rewind() override;

 protected:
  void Apply(float eased, float linear, int loop) override;

 private:
  struct Entry {
    double start = 0.0;
    std::shared_ptr<TweenCore> tween;
    std::function<void()> callback;
    bool fired = false;
  };

  void SetLength(double length);

  std::vector<Entry> _entries;
  double _length = 0.0;
  double _lastStart = 0.0;
  int _loop = 0;
};

}  // namespace eng::detail
