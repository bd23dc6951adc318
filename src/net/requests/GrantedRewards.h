#pragma once

#include <google/protobuf/repeated_field.h>

#include <string_view>
#include <vector>

#include "foundation/core/Card.h"
#include "foundation/presentation/RewardColorPalette.h"
#include "net/CounterDelta.h"
#include "net/Session.h"
#include "net/sdk/AnalyticsUtils.h"
#include "protocol.pb.h"

namespace GameRequest {

// What a response grants, for the handlers whose responses carry rewards: the new totals, the
// cards and emotes, and the reward popup that shows them.
class GrantedRewards {
 public:
  // Gold and crystal changes to analytics under the tag, then gold, coin and crystal set as the
  // response's totals.
  template <class Response>
  static void ApplyTotals(std::string_view tag, const Response& response) {
    Session& session = Session::Require();
    SDK::AnalyticsUtils::LogGold(tag, CounterDelta(response.gold(), session.Gold()));
    SDK::AnalyticsUtils::LogCrystal(tag, CounterDelta(response.crystal(), session.Crystal()));
    session.SetGold(response.gold());
    session.SetCoin(response.coin());
    session.SetCrystal(response.crystal());
  }

  // The cards and emotes of the response stored, then its rewards shown in the category's style.
  template <class Response>
  static void ApplyItems(const Response& response, RewardCategory category) {
    std::vector<Core::Card> newCards = StoreCards(response.updatedcards());
    AddEmotes(response.addedemotes());
    Show(category, response.rewards(), std::move(newCards));
  }

  // Stores every card and returns those of a type the player held no card of before, in response
  // order: the ones that get a new-hero popup.
  static std::vector<Core::Card> StoreCards(const google::protobuf::RepeatedPtrField<Protocol::Card>& cards);
  static void AddEmotes(const google::protobuf::RepeatedPtrField<Protocol::Emote>& emotes);
  // The reward popup; nothing at all, new cards included, when nothing was granted.
  static void Show(RewardCategory category, const google::protobuf::RepeatedPtrField<Protocol::GameResource>& rewards,
                   std::vector<Core::Card> newCards);
};

}  // namespace GameRequest
