/*
 * Extends the shared mission counters with an owner, two times in milliseconds and a win streak,
 * so RecordExtensions::GetCount can read the record through its base.
 */
#pragma once

#include <cstdint>
#include <string>

#include "foundation/core/MissionCounters.h"
#include "foundation/core/HashCode.h"
#include "foundation/core/Schema.h"

namespace Core {

// The player's mission counters of the current day.
struct DailyRecord : MissionCounters {
  std::string userId;
  std::int64_t expireTime = 0;
  std::int64_t lastIncLoginCountTime = 0;
  int dualWinStreak = 0;
  int maxDualWinStreak = 0;

  static constexpr FieldSchema SchemaFields[] = {
      {"userId", Mark::Id}, {"expireTime", Mark::Date}, {"lastIncLoginCountTime", Mark::Date}};

  bool operator==(const DailyRecord&) const = default;
  // Equality takes in the inherited counters by itself, but MissionCounters has no hash of its
  // own, so each one is named here and a new one has to be added by hand.
  int GetHashCode() const {
    return HashCode::Combine(userId, expireTime, lastIncLoginCountTime, loginCount, playCount, dualWinCount,
                               dualPlayCount, coopWinCount, coopPlayCount, adWatchCount, levelUpCount,
                               normalLootBoxOpenCount, premiumLootBoxOpenCount, dualWinStreak, maxDualWinStreak);
  }
};

}  // namespace Core
