/*
 * Keeps a user's account state as one flat value: identity, balances, view and play counters,
 * profile texts and the times that go with them. It holds no logic beyond equality and hash, so
 * rules such as limits or resets have to be applied by the code that uses it.
 */
#pragma once

#include <cstdint>
#include <string>

#include "foundation/balance/SharedList.h"
#include "foundation/core/HashCode.h"
#include "foundation/core/Schema.h"

namespace Core {

// The player's account: name, currencies, advertisement counters and their reset times.
struct User {
  std::string _id;
  std::string name;
  int avatar = 0;
  int gold = 0;
  int crystal = 0;
  int coin = 0;
  int mainDeck = 0;
  int highestTier = 0;
  int chargedCoin = 0;
  int coinChargeAdViewCount = 0;
  int coopPlayCount = 0;
  int coopPlayAdViewCount = 0;
  int specialShopAdViewCount = 0;
  int normalLootBoxAdViewCount = 0;
  int premiumLootBoxAdViewCount = 0;
  int specialShopRefreshCount = 0;
  std::string lastDeviceId;
  std::string selfIntroduction;
  // Copies are compared by list identity, so replacing the list with an equal one makes the user
  // compare as different.
  SharedList<int> preferredCards;
  std::int64_t lastLoginTime = 0;
  std::int64_t lastCoinChargeTime = 0;
  std::int64_t lastCoinChargeAdResetTime = 0;
  std::int64_t lastCoopPlayCountResetTime = 0;
  std::int64_t lastSpecialShopResetTime = 0;
  std::int64_t lastNormalLootBoxAdResetTime = 0;
  std::int64_t lastPremiumLootBoxAdResetTime = 0;
  std::int64_t lastNameChangeTime = 0;

  // Lists only fields that carry a mark; the names are plain strings, so renaming a field does not
  // update its entry here.
  static constexpr FieldSchema SchemaFields[] = {
      {"_id", Mark::Id},
      {"lastLoginTime", Mark::Date},
      {"lastCoinChargeTime", Mark::Date},
      {"lastCoinChargeAdResetTime", Mark::Date},
      {"lastCoopPlayCountResetTime", Mark::Date},
      {"lastSpecialShopResetTime", Mark::Date},
      {"lastNormalLootBoxAdResetTime", Mark::Date},
      {"lastPremiumLootBoxAdResetTime", Mark::Date},
      {"lastNameChangeTime", Mark::Date},
  };

  bool operator==(const User&) const = default;
  // Each 64-bit time is folded to 32 bits by XOR of its halves: 4294967301 has halves 1 and 5 and
  // hashes as 4. Empty texts add 0. A new field joins equality automatically but has to be added
  // here by hand.
  int GetHashCode() const {
    return HashCode::Combine(_id, name, avatar, gold, crystal, coin, mainDeck, highestTier, chargedCoin,
                               coinChargeAdViewCount, coopPlayCount, coopPlayAdViewCount, specialShopAdViewCount,
                               normalLootBoxAdViewCount, premiumLootBoxAdViewCount, specialShopRefreshCount,
                               lastDeviceId, selfIntroduction, preferredCards, lastLoginTime, lastCoinChargeTime,
                               lastCoinChargeAdResetTime, lastCoopPlayCountResetTime, lastSpecialShopResetTime,
                               lastNormalLootBoxAdResetTime, lastPremiumLootBoxAdResetTime, lastNameChangeTime);
  }
};

}  // namespace Core
