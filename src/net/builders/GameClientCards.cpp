#include "net/builders/GameClientCards.h"

#include "net/GameClientRequests.h"

namespace {

template <class Request, class Message>
std::shared_ptr<Request> Push(const Message& message) {
  auto request = std::make_shared<Request>(message);
  GameClientRequests::Instance().Push(request);
  return request;
}

}  // namespace

std::shared_ptr<GameRequest::OpenLootBox> GameClientCards::OpenLootBox(Protocol::LootBox lootBox) {
  Protocol::OpenLootBoxReq message;
  message.set_type(lootBox);
  return Push<GameRequest::OpenLootBox>(message);
}

std::shared_ptr<GameRequest::UpgradeCard> GameClientCards::UpgradeCard(const std::string& cardId) {
  Protocol::UpgradeCardReq message;
  message.set_carid(cardId);
  return Push<GameRequest::UpgradeCard>(message);
}

std::shared_ptr<GameRequest::SwapCard> GameClientCards::SwapCard(int deck, const std::string& addId,
                                                                 const std::string& removeId) {
  Protocol::SwapCardReq message;
  message.set_slot(deck);
  message.set_addid(addId);
  message.set_removeid(removeId);
  return Push<GameRequest::SwapCard>(message);
}

std::shared_ptr<GameRequest::ChangeMainDeck> GameClientCards::ChangeMainDeck(int slot) {
  Protocol::ChangeMainDeckReq message;
  message.set_slot(slot);
  return Push<GameRequest::ChangeMainDeck>(message);
}

std::shared_ptr<GameRequest::SetPreferredCards> GameClientCards::SetPreferredCards(const std::vector<int>& cards) {
  Protocol::SetPreferredCardsReq message;
  message.mutable_cards()->Add(cards.begin(), cards.end());
  return Push<GameRequest::SetPreferredCards>(message);
}

std::shared_ptr<GameRequest::CompleteDailyMission> GameClientCards::CompleteDailyMission(int id) {
  Protocol::CompleteDailyMissionReq message;
  message.set_id(id);
  return Push<GameRequest::CompleteDailyMission>(message);
}

std::shared_ptr<GameRequest::CompleteNormalMission> GameClientCards::CompleteNormalMission(int id) {
  Protocol::CompleteNormalMissionReq message;
  message.set_id(id);
  return Push<GameRequest::CompleteNormalMission>(message);
}

std::shared_ptr<GameRequest::CompleteEventMission> GameClientCards::CompleteEventMission(int eventId, int missionId) {
  Protocol::CompleteEventMissionReq message;
  message.set_eventid(eventId);
  message.set_missionid(missionId);
  return Push<GameRequest::CompleteEventMission>(message);
}
