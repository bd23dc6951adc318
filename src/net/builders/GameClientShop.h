#pragma once

// The GameClient builders of the shops, charges and advertisement rewards. A base of GameClient, so that a screen calls them
// on GameClient::Instance(); it keeps no state of its own.
class GameClientShop {
 protected:
  GameClientShop() = default;
  ~GameClientShop() = default;
};
