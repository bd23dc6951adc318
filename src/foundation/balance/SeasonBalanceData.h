#pragma once

#include <cstdint>

#include "foundation/balance/SharedList.h"
#include "foundation/balance/Tuple.h"
#include "foundation/core/GameResource.h"

struct SeasonRewardData {
  int level = 0;
  int reqTrophy = 0;
  Core::GameResource freeReward{};
  Core::GameResource premiumReward{};  // the premium pass's reward at that level
};

struct SeasonEndRewardPerTierData {
  int tier = 0;
  SharedList<Core::GameResource> rewards{};
};

struct SeasonEndRewardPerRankData {
  bool asRank = false;
  Tuple condition{};
  SharedList<Core::GameResource> rewards{};
};

struct SeasonData {
  int season = 0;
  int maxTrophy = 0;
  int reqTrophyForLevelUp = 0;
  SharedList<SeasonRewardData> rewards{};
  SharedList<SeasonEndRewardPerTierData> endRewards{};
  SharedList<SeasonEndRewardPerRankData> endRewardsPerRank{};
};

struct SeasonBalanceData {
  std::int64_t startTime = 0;
  int intervalDays = 0;
  SharedList<SeasonData> datas{};

  // The entry of that season, else the first entry; an empty list is an out-of-range error.
  SeasonData GetData(int season) const;
};
