/*
 * Holds one user's results for one season along with the rewards already taken, which
 * SeasonRecordExtensions searches.
 */
#pragma once

#include <string>

#include "foundation/balance/SharedList.h"
#include "foundation/core/HashCode.h"
#include "foundation/core/Schema.h"
#include "foundation/core/SeasonRewardRecord.h"

namespace Core {

// The player's standing in one season.
struct SeasonRecord {
  std::string userId;
  int season = 0;
  int tier = 0;
  int trophy = 0;
  int win = 0;
  int lose = 0;
  int highCoopPlayTime = 0;
  int highCoopWave = 0;
  // Equality and hash go by list identity, so a record rebuilt with the same rewards in a new list
  // counts as changed.
  SharedList<SeasonRewardRecord> rewardsReceived;
  bool endRewardReceived = false;
  bool upgraded = false;  // the premium track was bought for the season

  static const SeasonRecord Null;
  static constexpr FieldSchema SchemaFields[] = {{"userId", Mark::Id}};

  bool operator==(const SeasonRecord&) const = default;
  int GetHashCode() const {
    return HashCode::Combine(userId, season, tier, trophy, win, lose, highCoopPlayTime, highCoopWave,
                               rewardsReceived, endRewardReceived, upgraded);
  }
};

// Defined outside the struct because the type is incomplete inside it; inline lets every including
// source share one object.
inline const SeasonRecord SeasonRecord::Null{};

}  // namespace Core
