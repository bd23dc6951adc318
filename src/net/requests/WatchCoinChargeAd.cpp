/*
 * Applies the coin charge earned by watching an advertisement, storing the charge state and the
 * records before the event.
 */
#include "net/requests/WatchCoinChargeAd.h"

#include "foundation/events/EventBus.h"
#include "net/Session.h"
#include "net/requests/RewardSteps.h"

namespace GameRequest {

bool WatchCoinChargeAd::HandleSuccess(const Protocol::WatchCoinChargeAdRes& response) {
  // Read ahead of the first setter, so a missing record leaves the charge times and counts
  // unchanged.
  const RewardSteps::Records records = RewardSteps::ReadRecords(response, "WatchCoinChargeAdRes");
  Session& session = Session::Require();
  session.SetLastCoinChargeTime(response.lastcoinchargetime());
  session.SetCoinChargeAdViewCount(response.coinchargeadviewcount());
  session.SetChargedCoin(response.chargedcoin());
  session.SetLastCoinChargeAdResetTime(response.lastcoinchargeadresettime());
  records.Store();
  // Last: its listener redraws from the session.
  EventBus::Instance().coinCharged.Raise(response.chargeamount());
  return true;
}

}  // namespace GameRequest
