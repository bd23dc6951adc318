#pragma once

#include <chrono>
#include <cstdint>

// Times in milliseconds since 1970-01-01 UTC (the client calls them ticks; they are not battle
// ticks), calendar dates, and durations split into days, hours, minutes and seconds.
class TimeUtils {
 public:
  using UtcTime = std::chrono::sys_time<std::chrono::milliseconds>;

  static constexpr UtcTime Epoch{};

  // The device's current UTC time.
  static std::int64_t GetCurrentClientTick();

  // A date and time read as the device's local time. Fails with std::out_of_range for a date that
  // does not exist.
  static std::int64_t ToTick(int year, int month, int day, int hour, int minute, int second);

  static UtcTime FromServerTick(std::int64_t serverTick) { return Epoch + std::chrono::milliseconds(serverTick); }

  // Each splitter rounds its smallest part up when anything is left below it: 59 s and 1 ms is one
  // minute. TickToHourAndMin counts only whole seconds left over, TickToDayAndHour whole minutes.
  static void TickToDayAndHour(std::int64_t tick, int& day, int& hour);
  static void TickToHourAndMin(std::int64_t tick, int& hour, int& min);
  static void TickToMinAndSec(std::int64_t tick, int& min, int& sec);
  static void TickToDayAndTime(std::int64_t tick, int& day, int& hour, int& min, int& sec);
};
