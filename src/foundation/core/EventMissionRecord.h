/*
 * Ties the shared mission counters to one user and one event, together with the list of mission
 * ids completed in it.
 */
#pragma once

#include <cstdint>
#include <string>

#include "foundation/balance/SharedList.h"
#include "foundation/core/MissionCounters.h"
#include "foundation/core/HashCode.h"
#include "foundation/core/Schema.h"

namespace Core {

// The player's counters of one event mission.
struct EventMissionRecord : MissionCounters {
  std::string userId;
  int eventId = 0;
  std::int64_t lastIncLoginCountTime = 0;
  // Hashed by list identity, so two records holding the same ids in separate lists get unrelated
  // hashes.
  SharedList<int> completedMissionIds;
  int dualWinStreak = 0;
  int maxDualWinStreak = 0;

  static constexpr FieldSchema SchemaFields[] = {{"userId", Mark::Id}, {"lastIncLoginCountTime", Mark::Date}};

  bool operator==(const EventMissionRecord&) const = default;
  // Covers the fields that equality compares, inherited counters included. A field left out would
  // only cause more collisions; one that equality ignores would break lookups.
  int GetHashCode() const {
    return HashCode::Combine(userId, eventId, lastIncLoginCountTime, completedMissionIds, loginCount, playCount,
                               dualWinCount, dualPlayCount, coopWinCount, coopPlayCount, adWatchCount, levelUpCount,
                               normalLootBoxOpenCount, premiumLootBoxOpenCount, dualWinStreak, maxDualWinStreak);
  }
};

}  // namespace Core
