#pragma once

#include <cstdint>

// The battle's source of server time: milliseconds since 1970-01-01 UTC on the server's clock. The
// app's clock reads the session's synchronised time; tests set the time by hand.
class BattleClock {
 public:
  virtual ~BattleClock() = default;

  virtual std::int64_t GetCurrentServerTick() const = 0;

 protected:
  BattleClock() = default;
  BattleClock(const BattleClock&) = default;
  BattleClock& operator=(const BattleClock&) = default;
};

// A clock that stands still until told otherwise.
class ManualBattleClock final : public BattleClock {
 public:
  explicit ManualBattleClock(std::int64_t now = 0) : _now(now) {}

  std::int64_t GetCurrentServerTick() const override { return _now; }
  void SetCurrentServerTick(std::int64_t now) { _now = now; }
  void Advance(std::int64_t milliseconds) { _now += milliseconds; }

 private:
  std::int64_t _now;
};
