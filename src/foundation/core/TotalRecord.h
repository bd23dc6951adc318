/*
 * Adds best results and a win streak to the shared mission counters, so GetCount reads it just
 * like the daily and event records.
 */
#pragma once

#include <cstdint>
#include <string>

#include "foundation/core/MissionCounters.h"
#include "foundation/core/HashCode.h"
#include "foundation/core/Schema.h"

namespace Core {

// The player's all-time mission counters.
struct TotalRecord : MissionCounters {
  std::string userId;
  std::int64_t lastIncLoginCountTime = 0;
  int maxTrophy = 0;
  int maxRank = 0;
  int maxDualWinStreak = 0;
  int dualWinStreak = 0;

  static constexpr FieldSchema SchemaFields[] = {{"userId", Mark::Id}, {"lastIncLoginCountTime", Mark::Date}};

  bool operator==(const TotalRecord&) const = default;
  // Argument order affects the result, as each step multiplies by 397 before the XOR: Combine(1,
  // 2) gives 399, Combine(2, 1) gives 795. The inherited counters must be listed by name.
  int GetHashCode() const {
    return HashCode::Combine(userId, lastIncLoginCountTime, loginCount, playCount, dualWinCount, dualPlayCount,
                               coopWinCount, coopPlayCount, adWatchCount, levelUpCount, normalLootBoxOpenCount,
                               premiumLootBoxOpenCount, maxTrophy, maxRank, maxDualWinStreak, dualWinStreak);
  }
};

}  // namespace Core
