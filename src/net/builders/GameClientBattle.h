#pragma once

// The GameClient builders of matchmaking, custom battles, battle results, in-battle and rank list requests. A base of GameClient, so that a screen calls them
// on GameClient::Instance(); it keeps no state of its own.
class GameClientBattle {
 protected:
  GameClientBattle() = default;
  ~GameClientBattle() = default;
};
