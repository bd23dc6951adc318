/*
 * Overwrites the session's coin charge figures with those in the answer.
 */
#include "net/requests/ChargeCoin.h"

#include "net/Session.h"

namespace GameRequest {

bool ChargeCoin::HandleSuccess(const Protocol::ChargeCoinRes& response) {
  Session& session = Session::Require();
  // The values are set, not added, so handling the same answer twice leaves the same state.
  session.SetChargedCoin(response.chargedcoin());
  session.SetLastCoinChargeTime(response.lastcoinchargetime());
  session.SetCoinChargeAdViewCount(response.coinchargeadviewcount());
  session.SetLastCoinChargeAdResetTime(response.lastcoinchargeadresettime());
  return true;
}

}  // namespace GameRequest
