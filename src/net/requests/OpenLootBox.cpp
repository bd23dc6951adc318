/*
 * Applies the answer to an opened loot box. The records are read first, then the session takes the
 * new totals, advertisement counters, records and cards, and only then do the event and the result
 * popup go out. The analytics counts are updated last.
 */
#include "net/requests/OpenLootBox.h"

#include <utility>
#include <vector>

#include "foundation/events/EventBus.h"
#include "net/GameUi.h"
#include "net/ProtoBufConverter.h"
#include "net/Session.h"
#include "net/requests/GrantedRewards.h"
#include "net/requests/RewardSteps.h"
#include "net/sdk/AnalyticsUtils.h"

namespace GameRequest {

bool OpenLootBox::HandleSuccess(const Protocol::OpenLootBoxRes& response) {
  const RewardSteps::Records records = RewardSteps::ReadRecords(response, "OpenLootBoxRes");
  Session& session = Session::Require();
  // Has to stay above SetGold and SetCrystal, because the change is measured against what the
  // session still holds. With 500 gold held and 400 in the answer it compares 400 with 500; below
  // the setters it would compare 400 with 400.
  RewardSteps::LogCurrencies("open-lootbox", response.gold(), response.crystal());
  session.SetGold(response.gold());
  session.SetCrystal(response.crystal());
  session.SetCoin(response.coin());
  session.SetNormalLootBoxAdViewCount(response.normallootboxadviewcount());
  session.SetLastNormalLootBoxAdResetTime(response.lastnormallootboxadresettime());
  session.SetPremiumLootBoxAdViewCount(response.premiumlootboxadviewcount());
  session.SetLastPremiumLootBoxAdResetTime(response.lastpremiumlootboxadresettime());
  records.Store();
  std::vector<Core::Card> newCards = GrantedRewards::StoreCards(response.updatedcards());
  // Its listeners redraw from the session, which holds everything of the box by now.
  EventBus::Instance().lootBoxOpened.Raise(response);
  GameUi::Current().ShowLootBoxOpenResult(response.type(), ProtoBufConverter::ConvertAll(response.rewards()),
                                          std::move(newCards));
  SDK::AnalyticsUtils::UpdateLootBoxOpenCount();
  SDK::AnalyticsUtils::UpdateCardCount();
  return true;
}

}  // namespace GameRequest
