#pragma once

#include <memory>
#include <string>
#include <vector>

#include "net/requests/ChangeMainDeck.h"
#include "net/requests/CompleteDailyMission.h"
#include "net/requests/CompleteEventMission.h"
#include "net/requests/CompleteNormalMission.h"
#include "net/requests/OpenLootBox.h"
#include "net/requests/SetPreferredCards.h"
#include "net/requests/SwapCard.h"
#include "net/requests/UpgradeCard.h"
#include "protocol.pb.h"

// The GameClient builders of cards, decks, loot boxes and missions. A base of GameClient, so that a screen calls them
// on GameClient::Instance(); it keeps no state of its own.
//
// Each pushes its request and returns it for the caller to chain callbacks on; a request the
// pipeline drops (no connection, not logged in) never calls back.
class GameClientCards {
 public:
  std::shared_ptr<GameRequest::OpenLootBox> OpenLootBox(Protocol::LootBox lootBox);
  // cardId: the id of the owned card's record.
  std::shared_ptr<GameRequest::UpgradeCard> UpgradeCard(const std::string& cardId);
  // Puts the owned card addId into the deck of slot `deck` in place of its card removeId.
  std::shared_ptr<GameRequest::SwapCard> SwapCard(int deck, const std::string& addId, const std::string& removeId);
  std::shared_ptr<GameRequest::ChangeMainDeck> ChangeMainDeck(int slot);
  // cards: card types, in the order the player chose them.
  std::shared_ptr<GameRequest::SetPreferredCards> SetPreferredCards(const std::vector<int>& cards);
  std::shared_ptr<GameRequest::CompleteDailyMission> CompleteDailyMission(int id);
  std::shared_ptr<GameRequest::CompleteNormalMission> CompleteNormalMission(int id);
  std::shared_ptr<GameRequest::CompleteEventMission> CompleteEventMission(int eventId, int missionId);

 protected:
  GameClientCards() = default;
  ~GameClientCards() = default;
};
