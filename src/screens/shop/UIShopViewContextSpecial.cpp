/*
 * Runs the special shop page, whose offers come from the server. Opening the list, a paid refresh
 * and a watched advertisement each send their own request, and all three replies pass through
 * ShowOffers, which converts the offers and lets RefreshSpecialShop update the list and the
 * counters. Reply handlers are tied to the page's lifetime because they use the page itself. A
 * separate routine rewrites the reset time each second while the page is enabled.
 */
#include "screens/shop/UIShopViewContextSpecial.h"

#include <optional>
#include <string>

#include "app/ui/UIAlerter.h"
#include "app/ui/UIErrorMessagePopup.h"
#include "app/ui/UIMessagePopup.h"
#include "foundation/balance/BalanceDataManager.h"
#include "foundation/localization/Localization.h"
#include "foundation/localization/LocalizationUtils.h"
#include "net/GameClient.h"
#include "net/ProtoBufConverter.h"
#include "net/Session.h"
#include "net/sdk/GoogleAdMob.h"
#include "platform/core/Log.h"
#include "platform/core/NetFormat.h"
#include "screens/modes/ModeRequests.h"

void UIShopViewContextSpecial::OnRefresh() {
  if (eng::Text* label = specialShopRefreshCostText.Get()) {
    const BalanceDataManager* balance = BalanceDataManager::Instance();
    // The cost reads 0 while there is no balance data; the request below is sent either way.
    const int cost = balance && balance->BalanceData() ? balance->Shop()->specialShopRefreshCost : 0;
    label->SetText(eng::NetFormat::Format(cost, "N0"));
  }
  auto request = GameClient::Instance().GetSpecialShopProductList();
  // The handler uses this, so it is bound to the page's lifetime token. It must be attached before
  // the request is moved away.
  request->OnSuccess(Lifetime(), [this](const Protocol::GetSpecialShopProductListRes& response) {
    ShowOffers(response.products());
    return true;
  });
  ModeRequests::Sent(std::move(request));
}

void UIShopViewContextSpecial::ShowOffers(
    const google::protobuf::RepeatedPtrField<Protocol::SpecialShopProduct>& products) {
  std::vector<Core::SpecialShopProduct> offers;
  offers.reserve(static_cast<std::size_t>(products.size()));
  for (const Protocol::SpecialShopProduct& product : products) offers.push_back(ProtoBufConverter::Convert(product));
  RefreshSpecialShop(offers);
}

void UIShopViewContextSpecial::RefreshSpecialShop(const std::vector<Core::SpecialShopProduct>& products) {
  // The list is bound before the check below, so the offers appear even when balance data or
  // session is missing; in that case only the two counters keep their old text.
  if (UISpecialShopProductList* list = productList.Get()) list->Bind(products);
  const BalanceDataManager* balance = BalanceDataManager::Instance();
  const Session* session = Session::Instance();
  if (balance == nullptr || !balance->BalanceData() || session == nullptr) return;
  const Localization& texts = Localization::Current();
  const int maxRefresh = balance->Shop()->specialShopMaxRefreshCount;
  if (eng::Text* label = specialShopRefreshCountText.Get()) {
    // The session counts refreshes used, so the rest is worked out here: a maximum of 5 with 2
    // used gives 3 and 5. The advertisement count below already comes as what remains.
    label->SetText(texts.GetFormat("CONTEXT_SPECIAL_SHOP_REFRESH", maxRefresh - session->SpecialShopRefreshCount(),
                                   maxRefresh));
  }
  if (eng::Text* label = remainedSpecialShopAdViewCountText.Get()) {
    label->SetText(texts.GetFormat("CONTEXT_SPECIAL_SHOP_REFRESH", session->RemainedSpecialShopRefreshAdViewCount(),
                                   balance->Ad()->dailySpecialShopViewCount));
  }
}

void UIShopViewContextSpecial::OnClickRefreshSpecialShop() {
  // Taken at the click, before the question is answered. A Yes given after the page is gone still
  // sends the request, as that step does not use the page, but the token keeps the reply from
  // reaching it.
  const eng::LifetimeToken page = Lifetime();
  UIMessagePopup::YesNo(Localization::Current().Get("CONTEXT_MESSAGE_POPUP_REFRESH_SPECIAL_SHOP"),
                        [this, page](UIMessagePopup::Result result) {
                          if (result != UIMessagePopup::Result::Yes) return;
                          // The crystal and refreshes left are the server's to check.
                          auto request = GameClient::Instance().RefreshSpecialShop();
                          request->OnSuccess(page, [this](const Protocol::RefreshSpecialShopRes& response) {
                            ShowOffers(response.products());
                            return true;
                          });
                          ModeRequests::Sent(std::move(request));
                        });
}

void UIShopViewContextSpecial::OnClickWatchAd() {
  const Session* session = Session::Instance();
  // A missing session is treated like no views left. This test comes first, so a player without
  // views gets the alert whether or not the advertisement service exists.
  if (session == nullptr || session->RemainedSpecialShopRefreshAdViewCount() <= 0) {
    UIAlerter::Show("ALERTER_NOT_ENOUGH_AD_VIEW_COUNT");
    return;
  }
  SDK::GoogleAdMob* admob = SDK::GoogleAdMob::Instance();
  if (admob == nullptr) {
    eng::Log::Platform(eng::LogLevel::Warning, "no GoogleAdMob in the scene: the special-shop advertisement cannot be shown");
    UIErrorMessagePopup::Show(
        Localization::Current().GetFormat(SDK::GoogleAdMob::FailedToLoadKey, "no advertisement service"));
    return;
  }
  std::optional<std::string> unitId;
  if (const BalanceDataManager* balance = BalanceDataManager::Instance(); balance && balance->BalanceData()) {
    unitId = balance->Ad()->GetSpecialShopUnitId();
  }
  // Taken before the advertisement starts, since the page may be gone when it ends. The view is
  // then still reported to the server, and only the redraw depends on the page.
  const eng::LifetimeToken page = Lifetime();
  admob->ShowRewardedAd(unitId.value_or(""))
      ->OnSuccess([this, page] {
        // Sent only from the success callback: an advertisement that fails shows its reason and
        // sends no request.
        auto request = GameClient::Instance().WatchSpecialShopAd();
        request->OnSuccess(page, [this](const Protocol::WatchSpecialShopAdRes& response) {
          ShowOffers(response.products());
          return true;
        });
        ModeRequests::Sent(std::move(request));
      })
      .OnFail([](const std::string& reason) { UIErrorMessagePopup::Show(reason); });
}

void UIShopViewContextSpecial::OnEnable() { StartCoroutine(NextResetTimer()); }

eng::Routine UIShopViewContextSpecial::NextResetTimer() {
  // Stops with the page: a routine ends when its component is disabled.
  while (true) {
    if (eng::Text* label = specialShopNextResetTimeText.Get()) {
      // Session and last reset are read anew on each pass, so a reset during the wait shows within
      // about a second without restarting the routine.
      const Session* session = Session::Instance();
      const std::int64_t lastReset = session ? session->LastSpecialShopResetTime() : 0;
      // The next reset is the last one plus 86,400,000 ms, which is 24 hours. A last reset at
      // 1,000,000 passes 87,400,000 on.
      label->SetText(LocalizationUtils::MakeRefreshTime(lastReset + ResetPeriodMs));
    }
    co_await eng::WaitForSeconds(1.0);
  }
}
