#pragma once

#include <cstdint>

namespace eng {

// Wall and monotonic time. The process has one current clock; tests install a ManualClock.
class Clock {
 public:
  virtual ~Clock() = default;
  // Milliseconds since 1970-01-01 UTC: the client tick of the game's time helpers.
  virtual std::int64_t UnixMillis() const = 0;
  // Seconds since an arbitrary start; never goes backwards.
  virtual double MonotonicSeconds() const = 0;

  static Clock& Current();
  // Installs a clock (not owned) for the process; nullptr restores the system clock.
  static void SetCurrent(Clock* clock);
};

class SystemClock final : public Clock {
 public:
  std::int64_t UnixMillis() const override;
  double MonotonicSeconds() const override;
};

// A clock that moves only when told to.
class ManualClock final : public Clock {
 public:
  explicit ManualClock(std::int64_t unixMillis = 1'700'000'000'000) : _unixMillis(unixMillis) {}

  std::int64_t UnixMillis() const override { return _unixMillis; }
  double MonotonicSeconds() const override { return _monotonic; }

  // Moves both readings forward by the same amount.
  void Advance(double seconds);
  void SetUnixMillis(std::int64_t unixMillis) { _unixMillis = unixMillis; }

 private:
  std::int64_t _unixMillis;
  double _monotonic = 0.0;
  double _carryMillis = 0.0;
};

// Installs a clock for one scope, restoring the previous one after.
class ScopedClock {
 public:
  explicit ScopedClock(Clock& clock);
  ~ScopedClock();
  ScopedClock(const ScopedClock&) = delete;
  ScopedClock& operator=(const ScopedClock&) = delete;

 private:
  Clock* _previous;
};

}  // namespace eng
