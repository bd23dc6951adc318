/*
 * Turns a card, deck, loot box or mission action into one server request. Each method copies its
 * arguments as they are into a local Protocol message and passes that to GameClientRequests::Send,
 * whose template argument names the request class to return. No method here touches the session;
 * what an answer changes is decided in the HandleSuccess of the request class.
 */
#include "net/builders/GameClientCards.h"

#include "net/GameClientRequests.h"

std::shared_ptr<GameRequest::OpenLootBox> GameClientCards::OpenLootBox(Protocol::LootBox lootBox) {
  Protocol::OpenLootBoxReq message;
  message.set_type(lootBox);
  return GameClientRequests::Send<GameRequest::OpenLootBox>(message);
}

std::shared_ptr<GameRequest::UpgradeCard> GameClientCards::UpgradeCard(const std::string& cardId) {
  Protocol::UpgradeCardReq message;
  message.set_carid(cardId);
  return GameClientRequests::Send<GameRequest::UpgradeCard>(message);
}

// Both ids are strings, so the compiler cannot catch a swap: the incoming card comes first, the
// outgoing one second.
std::shared_ptr<GameRequest::SwapCard> GameClientCards::SwapCard(int deck, const std::string& addId,
                                                                 const std::string& removeId) {
  Protocol::SwapCardReq message;
  message.set_slot(deck);
  message.set_addid(addId);
  message.set_removeid(removeId);
  return GameClientRequests::Send<GameRequest::SwapCard>(message);
}

// The session keeps its old main deck until the answer arrives and ChangeMainDeck::HandleSuccess
// stores the slot from it.
std::shared_ptr<GameRequest::ChangeMainDeck> GameClientCards::ChangeMainDeck(int slot) {
  Protocol::ChangeMainDeckReq message;
  message.set_slot(slot);
  return GameClientRequests::Send<GameRequest::ChangeMainDeck>(message);
}

std::shared_ptr<GameRequest::SetPreferredCards> GameClientCards::SetPreferredCards(const std::vector<int>& cards) {
  Protocol::SetPreferredCardsReq message;
  // Appends the whole range in order, duplicates included. The message is new, so the list equals
  // cards: {7, 3, 7} goes out as 7, 3, 7.
  message.mutable_cards()->Add(cards.begin(), cards.end());
  return GameClientRequests::Send<GameRequest::SetPreferredCards>(message);
}

std::shared_ptr<GameRequest::CompleteDailyMission> GameClientCards::CompleteDailyMission(int id) {
  Protocol::CompleteDailyMissionReq message;
  message.set_id(id);
  return GameClientRequests::Send<GameRequest::CompleteDailyMission>(message);
}

std::shared_ptr<GameRequest::CompleteNormalMission> GameClientCards::CompleteNormalMission(int id) {
  Protocol::CompleteNormalMissionReq message;
  message.set_id(id);
  return GameClientRequests::Send<GameRequest::CompleteNormalMission>(message);
}

std::shared_ptr<GameRequest::CompleteEventMission> GameClientCards::CompleteEventMission(int eventId, int missionId) {
  Protocol::CompleteEventMissionReq message;
  message.set_eventid(eventId);
  message.set_missionid(missionId);
  return GameClientRequests::Send<GameRequest::CompleteEventMission>(message);
}
