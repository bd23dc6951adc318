#pragma once

// The GameClient builders of cards, decks, loot boxes and missions. A base of GameClient, so that a screen calls them
// on GameClient::Instance(); it keeps no state of its own.
class GameClientCards {
 protected:
  GameClientCards() = default;
  ~GameClientCards() = default;
};
