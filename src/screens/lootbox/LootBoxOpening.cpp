/*
 * Opens a box in one of two ways: by sending its kind to the server at once, or after a rewarded
 * advertisement. WithAd checks the views left in the session, then asks the advertisement service,
 * and its success callback ends in the same Send that a direct opening uses. Nothing is kept here:
 * the count comes from the session and the unit id from the balance data.
 */
#include "screens/lootbox/LootBoxOpening.h"

#include <optional>
#include <string>

#include "app/ui/UIAlerter.h"
#include "app/ui/UIErrorMessagePopup.h"
#include "foundation/balance/BalanceDataManager.h"
#include "foundation/localization/Localization.h"
#include "net/GameClient.h"
#include "net/Session.h"
#include "net/sdk/GoogleAdMob.h"
#include "platform/core/Log.h"
#include "screens/modes/ModeRequests.h"

void LootBoxOpening::Send(Protocol::LootBox kind) { ModeRequests::Sent(GameClient::Instance().OpenLootBox(kind)); }

Protocol::LootBox LootBoxOpening::AdKind(LootBoxCategory category) {
  return category == LootBoxCategory::Premium ? Protocol::Premium1WithAd : Protocol::Normal1WithAd;
}

int LootBoxOpening::RemainedAdViewCount(LootBoxCategory category) {
  const Session* session = Session::Instance();
  if (session == nullptr) return 0;
  return category == LootBoxCategory::Premium ? session->RemainedPremiumLootBoxAdViewCount()
                                              : session->RemainedNormalLootBoxAdViewCount();
}

bool LootBoxOpening::WithAd(LootBoxCategory category) {
  // A missing session counts as zero views, so it ends in this toast too.
  if (RemainedAdViewCount(category) <= 0) {
    UIAlerter::Show("ALERTER_NOT_ENOUGH_AD_VIEW_COUNT");
    return false;
  }
  SDK::GoogleAdMob* admob = SDK::GoogleAdMob::Instance();
  // False is kept for spent views; a missing service reports its error in a popup and still
  // returns true.
  if (admob == nullptr) {
    eng::Log::Platform(eng::LogLevel::Warning, "no GoogleAdMob in the scene: the loot-box advertisement cannot be shown");
    UIErrorMessagePopup::Show(
        Localization::Current().GetFormat(SDK::GoogleAdMob::FailedToLoadKey, "no advertisement service"));
    return true;
  }
  std::optional<std::string> unitId;
  if (const BalanceDataManager* balance = BalanceDataManager::Instance()) {
    const auto ad = balance->Ad();
    unitId = category == LootBoxCategory::Premium ? ad->GetPremiumLootBoxUnitId() : ad->GetNormalLootBoxUnitId();
  }
  const Protocol::LootBox kind = AdKind(category);
  // The kind is copied into the callback, which may run after this function has returned.
  admob->ShowRewardedAd(unitId.value_or(""))
      ->OnSuccess([kind] { Send(kind); })
      .OnFail([](const std::string& reason) { UIErrorMessagePopup::Show(reason); });
  return true;
}
