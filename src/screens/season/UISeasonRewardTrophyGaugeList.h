#pragma once

#include "app/widgets/UIListT.h"
#include "foundation/balance/SeasonBalanceData.h"
#include "screens/season/UISeasonRewardTrophyGaugeListItem.h"

// The row of trophy gauges, one per level of the season's track.
class UISeasonRewardTrophyGaugeList : public UIListT<UISeasonRewardTrophyGaugeListItem> {
 public:
  void Bind(int season, const SeasonData& data);
  // The gauge of that level; null when the track has none.
  UISeasonRewardTrophyGaugeListItem* FindLevel(int level) const;
};
