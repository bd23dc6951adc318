#pragma once

// The GameClient builders of the mailbox: listing, reading one mail, reading all. A base of GameClient, so that a screen calls them
// on GameClient::Instance(); it keeps no state of its own.
class GameClientMail {
 protected:
  GameClientMail() = default;
  ~GameClientMail() = default;
};
