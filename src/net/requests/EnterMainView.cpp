/*
 * Copies the main view's refresh from the response into the session and tells the player about
 * battle results applied meanwhile. The season record is checked and converted first, then the
 * plain values are stored, then the clock and the season record are updated. The alert comes last,
 * when the session already holds the new state.
 */
#include "net/requests/EnterMainView.h"

#include <string>

#include "net/GameUi.h"
#include "net/ProtoBufConverter.h"
#include "net/Session.h"

namespace GameRequest {

bool EnterMainView::HandleSuccess(const Protocol::EnterMainViewRes& response) {
  // Converted first, so an answer without the record changes nothing.
  const Core::SeasonRecord record = ProtoBufConverter::Convert(
      ProtoBufConverter::Required(response.has_record(), response.record(), "EnterMainViewRes.record"));
  Session& session = Session::Require();
  session.SetSeason(response.season());
  session.SetSeasonEndTime(response.seasonendtime());
  session.SetRank(response.rank());
  session.SetRankPercentile(response.rankpercentile());
  session.SetLp(response.lp());
  session.SetUnreadMails(response.unreadmails());
  session.SetCoinChargeAdViewCount(response.coinchargeadviewcount());
  session.SetLastCoinChargeAdResetTime(response.lastcoinchargeadresettime());
  session.SetNormalLootBoxAdViewCount(response.normallootboxadviewcount());
  session.SetLastNormalLootBoxAdResetTime(response.lastnormallootboxadresettime());
  session.SetPremiumLootBoxAdViewCount(response.premiumlootboxadviewcount());
  session.SetLastPremiumLootBoxAdResetTime(response.lastpremiumlootboxadresettime());
  session.SetCoopPlayCount(response.coopplaycount());
  session.SetCoopPlayAdViewCount(response.coopplayadviewcount());
  session.SetLastCoopPlayCountResetTime(response.lastcoopplaycountresettime());
  session.SyncTick(response.time());
  // The single record goes in as a list of one, the form UpdateSeasons takes.
  session.UpdateSeasons({record});
  // coin and chargedCoin are not taken from here: the coin requests answer with their totals.
  if (response.appliedbattleresults() >= 1) {
    // With 2 applied results the text's argument is "2"; with 0 no alert opens.
    GameUi::Current().Alert("ALERTER_BATTLE_RESULT_APPLIED", {std::to_string(response.appliedbattleresults())});
  }
  return true;
}

}  // namespace GameRequest
