/*
 * Answers the five unit getters through one helper, which compares each entry's platform with
 * GetAdPlatform.
 */
#include "foundation/balance/AdBalanceData.h"

namespace {

std::optional<std::string> UnitFor(const SharedList<AdBalanceData::AdUnit>& units) {
  // List order decides: when an entry for another platform is followed by two for this one, the
  // second entry's id is returned.
  for (const AdBalanceData::AdUnit& unit : units) {
    if (unit.platform == AdBalanceData::GetAdPlatform()) return unit.unitId;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> AdBalanceData::GetCoinChargeUnitId() const { return UnitFor(coinChargeUnitIds); }
std::optional<std::string> AdBalanceData::GetCoopPlayChargeUnitId() const { return UnitFor(coopPlayChargeUnitIds); }
std::optional<std::string> AdBalanceData::GetNormalLootBoxUnitId() const { return UnitFor(normalLootBoxUnitIds); }
std::optional<std::string> AdBalanceData::GetPremiumLootBoxUnitId() const { return UnitFor(premiumLootBoxUnitIds); }
std::optional<std::string> AdBalanceData::GetSpecialShopUnitId() const { return UnitFor(specialShopUnitIds); }
