#pragma once

// Tween ids. 0 is never an id, so a holder keeps 0 for "no tween runs" and kills a running tween by
// its id.
class TweenUtils {
 public:
  // The next id; the first is 1.
  static int GenerateId();

  // A new tween sequence carrying the next id. The tween engine lives above the foundations, so
  // the caller names it: TweenUtils::Sequence<eng::Tweens>().
  template <class TweenEngine>
  static auto Sequence() {
    auto sequence = TweenEngine::NewSequence();
    sequence.SetId(GenerateId());
    return sequence;
  }
};
