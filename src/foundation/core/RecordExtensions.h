#pragma once

#include "foundation/balance/BalanceEnums.h"
#include "foundation/core/MissionCounters.h"
#include "foundation/core/SeasonRecord.h"

// The counters of the mission records (DailyRecord, TotalRecord, EventMissionRecord).
class RecordExtensions {
 public:
  // The record's counter for a mission type; 0 for None and any type that counts nothing.
  static int GetCount(const Core::MissionCounters& record, MissionType type);
};

// The rewards a season record says were taken.
class SeasonRecordExtensions {
 public:
  static int GetFreeRewardsReceivedCount(const Core::SeasonRecord& record);
  static bool IsReceivedReward(const Core::SeasonRecord& record, SeasonRewardCategory category, int level);
};
