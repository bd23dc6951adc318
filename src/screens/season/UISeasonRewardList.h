#pragma once

#include <vector>

#include "app/widgets/UIListT.h"
#include "foundation/balance/SeasonBalanceData.h"
#include "foundation/core/SeasonRewardRecord.h"
#include "screens/season/UISeasonRewardListItem.h"

// The free or the premium row of the season's rewards, one item per level in track order.
class UISeasonRewardList : public UIListT<UISeasonRewardListItem> {
 public:
  SeasonRewardCategory category = SeasonRewardCategory::Free;

  // Fails with std::invalid_argument when the row's category is neither free nor premium.
  void Bind(int season, const SharedList<SeasonRewardData>& rewards);
};
