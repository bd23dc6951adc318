/*
 * Rebuilds a reward row from scratch, giving each level's new item the row's category.
 */
#include "screens/season/UISeasonRewardList.h"

#include <stdexcept>
#include <string>

void UISeasonRewardList::Bind(int season, const SharedList<SeasonRewardData>& rewards) {
  // Runs before the category test, so a rejected category leaves the row empty.
  Clear();
  if (category != SeasonRewardCategory::Free && category != SeasonRewardCategory::Premium) {
    throw std::invalid_argument("invalid category type: " + std::to_string(static_cast<int>(category)));
  }
  for (const SeasonRewardData& reward : rewards) CreateItem().Bind(season, category, reward);
}
