/*
 * Applies the server's answer to a special shop refresh: the records are read out of the response
 * first, then stored after the view count, and the toast comes last.
 */
#include "net/requests/WatchSpecialShopAd.h"

#include "net/GameUi.h"
#include "net/Session.h"
#include "net/requests/RewardSteps.h"

namespace GameRequest {

bool WatchSpecialShopAd::HandleSuccess(const Protocol::WatchSpecialShopAdRes& response) {
  const RewardSteps::Records records = RewardSteps::ReadRecords(response, "WatchSpecialShopAdRes");
  Session::Require().SetSpecialShopRefreshAdViewCount(response.adviewcount());
  records.Store();
  GameUi::Current().Alert("ALERTER_SPECIAL_SHOP_REFRESHED");
  return true;
}

}  // namespace GameRequest
