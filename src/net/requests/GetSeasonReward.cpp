#include "net/requests/GetSeasonReward.h"

#include "net/CounterDelta.h"
#include "net/ProtoBufConverter.h"
#include "net/Session.h"
#include "net/requests/GrantedRewards.h"
#include "net/sdk/AnalyticsUtils.h"

namespace GameRequest {

bool GetSeasonReward::HandleSuccess(const Protocol::GetSeasonRewardRes& response) {
  // Converted before anything changes: an answer without the season's record is refused whole,
  // not left with new balances but the reward still unclaimed on the track.
  const Core::SeasonRecord record = ProtoBufConverter::Convert(
      ProtoBufConverter::Required(response.has_record(), response.record(), "GetSeasonRewardRes.record"));
  Session& session = Session::Require();
  SDK::AnalyticsUtils::LogGold("get-season-reward", CounterDelta(response.gold(), session.Gold()));
  SDK::AnalyticsUtils::LogCrystal("get-season-reward", CounterDelta(response.crystal(), session.Crystal()));
  session.SetGold(response.gold());
  session.SetCrystal(response.crystal());
  session.SetCoin(response.coin());
  session.UpdateSeasons({record});
  GrantedRewards::ApplyItems(response,
                             response.category() == 0 ? RewardCategory::Free : RewardCategory::Premium);
  return true;
}

}  // namespace GameRequest
