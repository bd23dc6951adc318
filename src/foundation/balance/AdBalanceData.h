#pragma once

#include <optional>
#include <string>

#include "foundation/balance/BalanceEnums.h"
#include "foundation/balance/SharedList.h"

// Rewarded-advertisement units and daily view limits.
struct AdBalanceData {
  struct AdUnit {
    AdPlatform platform = AdPlatform::Android;
    std::string unitId{};
  };

  SharedList<AdUnit> coinChargeUnitIds{};
  SharedList<AdUnit> coopPlayChargeUnitIds{};
  SharedList<AdUnit> normalLootBoxUnitIds{};
  SharedList<AdUnit> premiumLootBoxUnitIds{};
  SharedList<AdUnit> specialShopUnitIds{};
  int adViewCountResetHour = 0;
  int dailyNormalLootBoxViewCount = 0;
  int dailyPremiumLootBoxViewCount = 0;
  int dailyCoinChargeViewCount = 0;
  int dailyCoinChargeAmount = 0;
  int dailyCoopPlayChargeViewCount = 0;
  int dailySpecialShopViewCount = 0;

  // The platform this build is for.
  static AdPlatform GetAdPlatform() { return AdPlatform::Android; }

  // The first unit of this platform; none when the list has no unit for it.
  std::optional<std::string> GetCoinChargeUnitId() const;
  std::optional<std::string> GetCoopPlayChargeUnitId() const;
  std::optional<std::string> GetNormalLootBoxUnitId() const;
  std::optional<std::string> GetPremiumLootBoxUnitId() const;
  std::optional<std::string> GetSpecialShopUnitId() const;
};
