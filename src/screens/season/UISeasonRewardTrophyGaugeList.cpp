/*
 * Rebuilds the gauge row from a season's rewards, in the order of the data, and looks a gauge up
 * by its level.
 */
#include "screens/season/UISeasonRewardTrophyGaugeList.h"

void UISeasonRewardTrophyGaugeList::Bind(int season, const SeasonData& data) {
  // Without this, a second Bind would append to the old gauges.
  Clear();
  for (const SeasonRewardData& reward : data.rewards) CreateItem().Bind(season, reward);
}

UISeasonRewardTrophyGaugeListItem* UISeasonRewardTrophyGaugeList::FindLevel(int level) const {
  return Find([level](const UISeasonRewardTrophyGaugeListItem& item) { return item.Data().level == level; });
}
