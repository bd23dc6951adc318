/*
 * Answers questions about mission and season records without changing them. Mission counters are
 * picked by type from the common base, while season rewards are found by walking the record's list
 * from the start on each call.
 */
#include "foundation/core/RecordExtensions.h"

int RecordExtensions::GetCount(const Core::MissionCounters& record, MissionType type) {
  // There is no default case, so compilers that check enum switches can point out a new mission
  // type that lacks a counter here.
  switch (type) {
    case MissionType::DualWinCount: return record.dualWinCount;
    case MissionType::DualPlayCount: return record.dualPlayCount;
    case MissionType::CoopWinCount: return record.coopWinCount;
    case MissionType::CoopPlayCount: return record.coopPlayCount;
    case MissionType::PlayCount: return record.playCount;
    case MissionType::AdWatchCount: return record.adWatchCount;
    case MissionType::NormalLootBoxOpenCount: return record.normalLootBoxOpenCount;
    case MissionType::PremiumLootBoxOpenCount: return record.premiumLootBoxOpenCount;
    case MissionType::LoginCount: return record.loginCount;
    case MissionType::LevelUpCount: return record.levelUpCount;
    case MissionType::None: break;
  }
  return 0;
}

int SeasonRecordExtensions::GetFreeRewardsReceivedCount(const Core::SeasonRecord& record) {
  int count = 0;
  for (const Core::SeasonRewardRecord& reward : record.rewardsReceived) {
    // Rewards store the category as an int, hence the cast. Categories 0, 1, 0 give a count of 2,
    // and a repeated entry counts again.
    if (reward.category == static_cast<int>(SeasonRewardCategory::Free)) ++count;
  }
  return count;
}

bool SeasonRecordExtensions::IsReceivedReward(const Core::SeasonRecord& record, SeasonRewardCategory category,
                                              int level) {
  for (const Core::SeasonRewardRecord& reward : record.rewardsReceived) {
    // Both parts must match: a Free reward at level 3 does not mark the Premium one at level 3 as
    // taken.
    if (reward.category == static_cast<int>(category) && reward.level == level) return true;
  }
  return false;
}
