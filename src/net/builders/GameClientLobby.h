#pragma once

// The GameClient builders of the lobby, avatars, chat, emotes and friends. A base of GameClient, so that a screen calls them
// on GameClient::Instance(); it keeps no state of its own.
class GameClientLobby {
 protected:
  GameClientLobby() = default;
  ~GameClientLobby() = default;
};
