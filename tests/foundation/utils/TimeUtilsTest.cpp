/*
 * Pins down how millisecond ticks are split into days, hours, minutes and seconds, how calendar
 * dates become ticks, and how the clock and server ticks are read. The splitter tests run tables
 * of boundary values through one call per row. The date tests depend on the process's time zone,
 * which ScopedTimeZone changes for a block and puts back afterwards.
 */
#include "foundation/utils/TimeUtils.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <stdexcept>
#include <string>

#include "platform/core/Clock.h"

namespace {

// Ticks are milliseconds, so one second is 1000 of them.
constexpr std::int64_t Sec = 1000;
constexpr std::int64_t Min = 60 * Sec;
constexpr std::int64_t Hour = 60 * Min;
constexpr std::int64_t Day = 24 * Hour;

TEST(TimeUtils, SplittersRoundUpTheirSmallestPart) {
  struct Case {
    std::int64_t tick;
    int a, b;  // the two parts, largest first
  };
  const Case minAndSec[] = {
      {59 * Sec + 1, 1, 0}, {0, 0, 0}, {1, 0, 1}, {61 * Sec, 1, 1}, {125 * Min, 125, 0}};
  for (const Case& c : minAndSec) {
    // Starting at -1 exposes an output left unwritten, even where 0 is expected. The first row is
    // 59001 ms, which rounds up to 60 seconds and carries into 1 minute 0 seconds.
    int min = -1, sec = -1;
    TimeUtils::TickToMinAndSec(c.tick, min, sec);
    EXPECT_EQ(min, c.a) << c.tick;
    EXPECT_EQ(sec, c.b) << c.tick;
  }
  // Only whole seconds left over count.
  const Case hourAndMin[] = {{Hour + 500, 1, 0}, {Hour + Sec, 1, 1}, {59 * Min + 59 * Sec, 1, 0}, {0, 0, 0}};
  // An hour and 500 ms stays at 0 minutes, but an hour and one full second gives 1. 59 min 59 s
  // rounds up to 60 minutes and carries into the hour.
  for (const Case& c : hourAndMin) {
    int hour = -1, min = -1;
    TimeUtils::TickToHourAndMin(c.tick, hour, min);
    EXPECT_EQ(hour, c.a) << c.tick;
    EXPECT_EQ(min, c.b) << c.tick;
  }
  // Only whole minutes left over count.
  const Case dayAndHour[] = {
      {Hour + 59 * Sec + 999, 0, 1}, {Hour + Min, 0, 2}, {23 * Hour + Min, 1, 0}, {3 * Day, 3, 0}};
  // 23 h 1 min rounds up to 24 hours and becomes 1 day 0 hours.
  for (const Case& c : dayAndHour) {
    int day = -1, hour = -1;
    TimeUtils::TickToDayAndHour(c.tick, day, hour);
    EXPECT_EQ(day, c.a) << c.tick;
    EXPECT_EQ(hour, c.b) << c.tick;
  }
}

TEST(TimeUtils, TickToDayAndTime) {
  struct Case {
    std::int64_t tick;
    int day, hour, min, sec;
  };
  const Case cases[] = {
      {Day + Hour + Min + Sec, 1, 1, 1, 1},
      {Day + 1, 1, 0, 0, 1},
      {59 * Sec + 500, 0, 0, 1, 0},
      {0, 0, 0, 0, 0},
      {40 * Day + 23 * Hour + 59 * Min + 59 * Sec, 40, 23, 59, 59},
  };
  for (const Case& c : cases) {
    int day = -1, hour = -1, min = -1, sec = -1;
    TimeUtils::TickToDayAndTime(c.tick, day, hour, min, sec);
    EXPECT_EQ(day, c.day) << c.tick;
    EXPECT_EQ(hour, c.hour) << c.tick;
    EXPECT_EQ(min, c.min) << c.tick;
    EXPECT_EQ(sec, c.sec) << c.tick;
  }
}

// Sets the process's time zone for one test.
class ScopedTimeZone {
 public:
  explicit ScopedTimeZone(const char* zone) {
    if (const char* old = std::getenv("TZ")) _old = old;
    // The C library picks up the changed variable at tzset, so both the constructor and the
    // destructor call it.
    setenv("TZ", zone, 1);
    tzset();
  }
  ~ScopedTimeZone() {
    if (_old.empty()) {
      unsetenv("TZ");
    } else {
      setenv("TZ", _old.c_str(), 1);
    }
    tzset();
  }

 private:
  std::string _old;
};

TEST(TimeUtils, ToTickReadsTheDateAsLocalTime) {
  {
    ScopedTimeZone utc("UTC0");
    EXPECT_EQ(TimeUtils::ToTick(1970, 1, 1, 0, 0, 0), 0);
    EXPECT_EQ(TimeUtils::ToTick(2024, 2, 29, 12, 30, 15), 1709209815000);
  }
  {
    // POSIX zone strings count hours west of UTC, so KST-9 lies nine hours ahead and 09:00 there
    // is tick 0.
    ScopedTimeZone seoul("KST-9");
    EXPECT_EQ(TimeUtils::ToTick(1970, 1, 1, 9, 0, 0), 0);
  }
  // 2023 is no leap year; the date is refused instead of rolling over to March 1.
  EXPECT_THROW(TimeUtils::ToTick(2023, 2, 29, 0, 0, 0), std::out_of_range);
  EXPECT_THROW(TimeUtils::ToTick(2024, 13, 1, 0, 0, 0), std::out_of_range);
  EXPECT_THROW(TimeUtils::ToTick(2024, 1, 1, 24, 0, 0), std::out_of_range);
}

TEST(TimeUtils, ClientTickAndServerTickConversion) {
  eng::ManualClock clock(1'700'000'123'456);
  eng::ScopedClock scoped(clock);
  EXPECT_EQ(TimeUtils::GetCurrentClientTick(), 1'700'000'123'456);
  EXPECT_EQ((TimeUtils::FromServerTick(1500) - TimeUtils::Epoch).count(), 1500);
}

}  // namespace
