/*
 * Turns local dates into millisecond ticks and splits durations into units. A date is checked in
 * full before the C library sees it. The splitters round their smallest unit up first and only
 * then divide into the larger ones, so a rounded part carries over instead of showing as 60 or 24.
 */
#include "foundation/utils/TimeUtils.h"

#include <ctime>
#include <stdexcept>
#include <string>

#include "platform/core/Clock.h"

std::int64_t TimeUtils::GetCurrentClientTick() { return eng::Clock::Current().UnixMillis(); }

namespace {

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
  static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The month indexes the table unchecked, so it must be 1 to 12; ToTick tests it earlier in its
  // && chain.
  return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

}  // namespace

std::int64_t TimeUtils::ToTick(int year, int month, int day, int hour, int minute, int second) {
  const bool valid = year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
                     day <= DaysInMonth(year, month) && hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59 &&
                     second >= 0 && second <= 59;
  // std::mktime would not refuse such a date but normalise it, turning 30 February into a day in
  // March.
  if (!valid) {
    throw std::out_of_range("no such date: " + std::to_string(year) + "-" + std::to_string(month) + "-" +
                            std::to_string(day) + " " + std::to_string(hour) + ":" + std::to_string(minute) + ":" +
                            std::to_string(second));
  }
  std::tm local{};
  local.tm_year = year - 1900;
  local.tm_mon = month - 1;
  local.tm_mday = day;
  local.tm_hour = hour;
  local.tm_min = minute;
  local.tm_sec = second;
  local.tm_isdst = -1;  // the zone's own rule for that date
  const std::time_t seconds = std::mktime(&local);
  // Widened before multiplying, so the milliseconds are computed in 64 bits.
  return static_cast<std::int64_t>(seconds) * 1000;
}

namespace {

// Whole seconds, plus one when a fraction is left over.
std::int64_t SecondsRoundedUp(std::int64_t tick) {
  // 1000 ms gives 1 and 1001 ms gives 2.
  const std::int64_t seconds = tick / 1000;
  return tick - seconds * 1000 > 0 ? seconds + 1 : seconds;
}

}  // namespace

void TimeUtils::TickToDayAndHour(std::int64_t tick, int& day, int& hour) {
  std::int64_t hours = tick / 3600000;
  // Seconds below a whole minute do not count: 3,659,999 ms stays 1 hour, 3,660,000 ms becomes 2.
  if ((tick / 60000) % 60 > 0) ++hours;
  day = static_cast<int>(hours / 24);
  hour = static_cast<int>(hours - static_cast<std::int64_t>(day) * 24);
}

void TimeUtils::TickToHourAndMin(std::int64_t tick, int& hour, int& min) {
  std::int64_t minutes = tick / 60000;
  // Likewise 60,999 ms stays 1 minute, while 61,000 ms becomes 2.
  if ((tick / 1000) % 60 > 0) ++minutes;
  hour = static_cast<int>(minutes / 60);
  min = static_cast<int>(minutes - static_cast<std::int64_t>(hour) * 60);
}

void TimeUtils::TickToMinAndSec(std::int64_t tick, int& min, int& sec) {
  const std::int64_t seconds = SecondsRoundedUp(tick);
  min = static_cast<int>(seconds / 60);
  sec = static_cast<int>(seconds - static_cast<std::int64_t>(min) * 60);
}

void TimeUtils::TickToDayAndTime(std::int64_t tick, int& day, int& hour, int& min, int& sec) {
  const std::int64_t seconds = SecondsRoundedUp(tick);
  // 86,399,001 ms rounds up to 86,400 s, which comes out as day 1, 00:00:00.
  sec = static_cast<int>(seconds % 60);
  min = static_cast<int>((seconds / 60) % 60);
  hour = static_cast<int>((seconds / 3600) % 24);
  day = static_cast<int>(seconds / 86400);
}
