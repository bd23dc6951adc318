/*
 * Runs callbacks after a delay, once or repeatedly, on game time or unscaled time. Add appends a
 * shared timer and returns a Subscription that holds only a weak reference and marks the timer
 * cancelled; Step fires what is due and frees the marked ones last.
 */
#include "platform/engine/detail/TimerQueue.h"

#include <algorithm>

#include "platform/engine/Time.h"
#include "platform/engine/detail/Report.h"

namespace eng::detail {
namespace {

double Now(TimeMode mode) { return mode == TimeMode::Scaled ? Time::GameTime() : Time::UnscaledTime(); }

}  // namespace

Subscription TimerQueue::Add(double delay, double period, bool repeat, std::function<void()> callback,
                             TimeMode mode) {
  auto timer = std::make_shared<Timer>();
  timer->callback = std::move(callback);
  timer->due = Now(mode) + std::max(0.0, delay);
  timer->period = std::max(0.0, period);
  timer->earliestFrame = Time::FrameCount() + 1;
  timer->mode = mode;
  timer->repeat = repeat;
  _timers.push_back(timer);
  return Subscription([weak = std::weak_ptr<Timer>(timer)] {
    if (auto timer = weak.lock()) timer->cancelled = true;
  });
}

void TimerQueue::Step() {
  const std::int64_t frame = Time::FrameCount();
  // Taken before the loop, so timers added by callbacks are first looked at in a later step.
  const std::size_t count = _timers.size();
  for (std::size_t i = 0; i < count; ++i) {
    // Timers are freed only below, after the loop, so a callback that adds or cancels timers
    // leaves this one in place.
    Timer* timer = _timers[i].get();
    if (timer->cancelled || frame < timer->earliestFrame) continue;
    const double now = Now(timer->mode);
    if (now < timer->due) continue;
    if (timer->repeat) {
      timer->due += timer->period;
      // A late repeat skips missed periods: with due 5, period 1 and now 7.5, due becomes 6, still
      // past, so it moves to 8.5.
      if (timer->due <= now) timer->due = now + timer->period;
      timer->earliestFrame = frame + 1;
    } else {
      // Marked before the callback runs, so ActiveCount no longer counts it there.
      timer->cancelled = true;
    }
    if (timer->callback) Guarded([] { return std::string("timer callback"); }, timer->callback);
  }
  std::erase_if(_timers, [](const auto& timer) { return timer->cancelled; });
}

std::size_t TimerQueue::ActiveCount() const {
  return static_cast<std::size_t>(
      std::count_if(_timers.begin(), _timers.end(), [](const auto& timer) { return !timer->cancelled; }));
}

}  // namespace eng::detail
