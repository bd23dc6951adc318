/*
 * Carries out the grant steps shared by reward responses: cards and emotes go into the session,
 * and the popup gets the rewards with the cards found to be new. StoreCards must run before Show,
 * which takes its result.
 */
#include "net/requests/GrantedRewards.h"

#include <memory>
#include <utility>

#include "net/GameUi.h"
#include "net/ProtoBufConverter.h"
#include "net/Session.h"

namespace GameRequest {

std::vector<Core::Card> GrantedRewards::StoreCards(const google::protobuf::RepeatedPtrField<Protocol::Card>& cards) {
  Session& session = Session::Require();
  const std::vector<Core::Card> updated = ProtoBufConverter::ConvertAll(cards);
  // Decided before storing: afterwards every granted type is owned.
  std::vector<Core::Card> newCards;
  for (const Core::Card& card : updated) {
    // Two cards of one unowned type in the same response both count as new, since neither is
    // stored yet.
    if (session.FindCardByType(card.type) == Core::Card::Null) newCards.push_back(card);
  }
  session.UpdateCards(updated);
  return newCards;
}

void GrantedRewards::AddEmotes(const google::protobuf::RepeatedPtrField<Protocol::Emote>& emotes) {
  Session::Require().AddEmotes(std::make_shared<std::vector<Core::Emote>>(ProtoBufConverter::ConvertAll(emotes)));
}

void GrantedRewards::Show(RewardCategory category,
                          const google::protobuf::RepeatedPtrField<Protocol::GameResource>& rewards,
                          std::vector<Core::Card> newCards) {
  // An empty reward list drops newCards unseen, though the cards themselves stay stored.
  if (rewards.empty()) return;
  GameUi::Current().ShowRewardPopup(category, ProtoBufConverter::ConvertAll(rewards), std::move(newCards));
}

}  // namespace GameRequest
