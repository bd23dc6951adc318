#pragma once

#include <functional>

#include "platform/engine/Subscription.h"

namespace eng {

enum class TimeMode {
  Scaled,    // game time: stands still while the time scale is 0
  Realtime,  // unscaled time
};

// Timers fired in the engine's routine step, after the routines. Each returns the subscription
// that keeps it: dispose it (or hand it to an object with AddTo) to cancel. A timer fires no
// earlier than the frame after it was set and at most once per frame. A callback's exception is
// reported and the timer goes on.
class Timers {
 public:
  // Calls callback once, seconds from now. Negative seconds count as 0; a value that is not a
  // number fails with std::invalid_argument.
  static Subscription After(double seconds, std::function<void()> callback, TimeMode mode = TimeMode::Scaled);
  // Calls callback every period seconds, the first time one period from now. When frames fall
  // behind it skips the missed calls rather than catching up.
  static Subscription Interval(double period, std::function<void()> callback, TimeMode mode = TimeMode::Scaled);
};

}  // namespace eng
