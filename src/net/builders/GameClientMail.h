#pragma once

#include <memory>
#include <string>

#include "net/requests/GetMailList.h"
#include "net/requests/ReadAllMail.h"
#include "net/requests/ReadMail.h"

// The GameClient builders of the mailbox: listing, reading one mail, reading all. A base of
// GameClient, so that a screen calls them on GameClient::Instance(); it keeps no state of its own.
// Each builder pushes its request and returns it for the caller's callbacks, also when the push
// dropped it (no open socket, not logged in): then no callback ever runs.
class GameClientMail {
 public:
  std::shared_ptr<GameRequest::GetMailList> GetMailList();
  std::shared_ptr<GameRequest::ReadMail> ReadMail(std::string mailId);
  std::shared_ptr<GameRequest::ReadAllMail> ReadAllMail();

 protected:
  GameClientMail() = default;
  ~GameClientMail() = default;
};
