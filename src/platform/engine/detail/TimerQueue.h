/*
 * Declares a queue of delayed and repeating callbacks, whose entries are shared so that a
 * subscription can outlive them.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/Subscription.h"
#include "platform/engine/Timers.h"

namespace eng::detail {

class TimerQueue {
 public:
  Subscription Add(double delay, double period, bool repeat, std::function<void()> callback, TimeMode mode);
  // Fires the due timers, in the order they were set.
  void Step();
  std::size_t ActiveCount() const;

 private:
  struct Timer {
    std::function<void()> callback;
    double due = 0.0;
    double period = 0.0;
    // Add sets it to the next frame and each repeat moves it on, so even a zero period fires at
    // most once a frame.
    std::int64_t earliestFrame = 0;
    TimeMode mode = TimeMode::Scaled;
    bool repeat = false;
    bool cancelled = false;
  };

  std::vector<std::shared_ptr<Timer>> _timers;
};

}  // namespace eng::detail
