#pragma once

namespace Core {

// The counters that every mission record keeps, one per countable mission type.
struct MissionCounters {
  int loginCount = 0;
  int playCount = 0;
  int dualWinCount = 0;
  int dualPlayCount = 0;
  int coopWinCount = 0;
  int coopPlayCount = 0;
  int adWatchCount = 0;
  int levelUpCount = 0;
  int normalLootBoxOpenCount = 0;
  int premiumLootBoxOpenCount = 0;

  bool operator==(const MissionCounters&) const = default;
};

}  // namespace Core
