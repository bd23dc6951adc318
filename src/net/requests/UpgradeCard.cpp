/*
 * Applies a card upgrade: the card and records are read, then gold, card and records are stored,
 * and the event closes the sequence.
 */
#include "net/requests/UpgradeCard.h"

#include "foundation/events/EventBus.h"
#include "net/CounterDelta.h"
#include "net/ProtoBufConverter.h"
#include "net/Session.h"
#include "net/requests/RewardSteps.h"
#include "net/sdk/AnalyticsUtils.h"

namespace GameRequest {

bool UpgradeCard::HandleSuccess(const Protocol::UpgradeCardRes& response) {
  // Read before anything changes: an answer without its card or records is refused whole.
  const Core::Card card = ProtoBufConverter::Convert(
      ProtoBufConverter::Required(response.has_card(), response.card(), "UpgradeCardRes.card"));
  const RewardSteps::Records records = RewardSteps::ReadRecords(response, "UpgradeCardRes");

  Session& session = Session::Require();
  // Uses the session's old gold, so it must precede SetGold.
  SDK::AnalyticsUtils::LogGold("upgrade-card", CounterDelta(response.gold(), session.Gold()));
  session.SetGold(response.gold());
  session.UpdateCards({card});
  records.Store();
  // Raised once gold, card and records are all in the session, so listeners can read any of them
  // there.
  EventBus::Instance().cardUpgraded.Raise(card);
  return true;
}

}  // namespace GameRequest
