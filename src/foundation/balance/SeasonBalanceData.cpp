/*
 * Finds a season's entry by scanning in list order, so the first of duplicate season numbers wins.
 */
#include "foundation/balance/SeasonBalanceData.h"

#include <stdexcept>

SeasonData SeasonBalanceData::GetData(int season) const {
  if (datas.empty()) throw std::out_of_range("the season schedule has no seasons");
  for (const SeasonData& data : datas) {
    if (data.season == season) return data;
  }
  return datas.front();
}
