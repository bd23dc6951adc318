/*
 * Stores the crystal and refresh count left after a special-shop refresh, then shows a toast.
 */
#include "net/requests/RefreshSpecialShop.h"

#include "net/CounterDelta.h"
#include "net/GameUi.h"
#include "net/Session.h"
#include "net/sdk/AnalyticsUtils.h"

namespace GameRequest {

bool RefreshSpecialShop::HandleSuccess(const Protocol::RefreshSpecialShopRes& response) {
  Session& session = Session::Require();
  // Needs the old crystal, so it comes before SetCrystal: 90 against a held 100, not 90 against
  // 90.
  SDK::AnalyticsUtils::LogCrystal("shop", CounterDelta(response.crystal(), session.Crystal()));
  session.SetCrystal(response.crystal());
  session.SetSpecialShopRefreshCount(response.refreshcount());
  GameUi::Current().Alert("ALERTER_SPECIAL_SHOP_REFRESHED");
  return true;
}

}  // namespace GameRequest
