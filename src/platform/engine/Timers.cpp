/*
 * Checks the seconds and then queues the callback on the engine's timers. Both kinds share one
 * Add: After passes no period and false, Interval passes its period both as the first delay and as
 * the repeat.
 */
#include "platform/engine/Timers.h"

#include <cmath>
#include <stdexcept>

#include "platform/engine/detail/EngineState.h"

namespace eng {
namespace {

void CheckSeconds(double seconds) {
  if (std::isnan(seconds)) throw std::invalid_argument("a timer's seconds are not a number");
}

}  // namespace

Subscription Timers::After(double seconds, std::function<void()> callback, TimeMode mode) {
  CheckSeconds(seconds);
  return detail::State().timers.Add(seconds, 0.0, false, std::move(callback), mode);
}

Subscription Timers::Interval(double period, std::function<void()> callback, TimeMode mode) {
  CheckSeconds(period);
  return detail::State().timers.Add(period, period, true, std::move(callback), mode);
}

}  // namespace eng
