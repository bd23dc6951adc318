/*
 * Plain records of a loot box: its category, price and gold range, and a shared list of hero
 * rewards by tier.
 */
#pragma once

#include "foundation/balance/BalanceEnums.h"
#include "foundation/balance/SharedList.h"

struct LootBoxHeroRewardData {
  int chance = 0;  // percent
  int tier = 0;    // card tier
  int min = 0;
  int max = 0;
};

struct LootBoxData {
  LootBoxCategory category = LootBoxCategory::Normal;
  PriceType priceType = PriceType::Gold;
  int price = 0;
  SharedList<LootBoxHeroRewardData> heroes{};
  int goldMin = 0;
  int goldMax = 0;
};
