/*
 * Supplies time through one process-wide pointer that can be swapped while running. Current reads
 * it, SetCurrent and ScopedClock replace it, and the release and acquire pair lets a reading
 * thread see the clock's construction.
 */
#include "platform/core/Clock.h"

#include <atomic>
#include <chrono>
#include <cmath>

namespace eng {
namespace {

SystemClock systemClock;
// Null stands for systemClock. The pointer does not own its clock, which must outlive its
// installation.
std::atomic<Clock*> current{nullptr};

}  // namespace

Clock& Clock::Current() {
  Clock* clock = current.load(std::memory_order_acquire);
  return clock ? *clock : systemClock;
}

void Clock::SetCurrent(Clock* clock) { current.store(clock, std::memory_order_release); }

std::int64_t SystemClock::UnixMillis() const {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

double SystemClock::MonotonicSeconds() const {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void ManualClock::Advance(double seconds) {
  _monotonic += seconds;
  // Keep fractions of a millisecond so that many small steps add up to the right wall time.
  _carryMillis += seconds * 1000.0;
  // Two steps of 0.0005 s add 0 and then 1 ms.
  const double whole = std::floor(_carryMillis);
  _unixMillis += static_cast<std::int64_t>(whole);
  _carryMillis -= whole;
}

// Remembers the earlier pointer, null included, so nested scopes must end in reverse order.
ScopedClock::ScopedClock(Clock& clock) : _previous(current.load(std::memory_order_acquire)) {
  Clock::SetCurrent(&clock);
}

ScopedClock::~ScopedClock() { Clock::SetCurrent(_previous); }

}  // namespace eng
