/*
 * Builds the mailbox requests and hands each to GameClientRequests::Pushed; reading one mail names
 * it by id, while listing and reading all send a default message.
 */
#include "net/builders/GameClientMail.h"

#include <utility>

#include "net/GameClientRequests.h"

std::shared_ptr<GameRequest::GetMailList> GameClientMail::GetMailList() {
  return GameClientRequests::Pushed(std::make_shared<GameRequest::GetMailList>(Protocol::GetMailListReq()));
}

std::shared_ptr<GameRequest::ReadMail> GameClientMail::ReadMail(std::string mailId) {
  Protocol::ReadMailReq request;
  // mailId is this method's own copy, so moving it leaves the caller's string intact.
  request.set_mailid(std::move(mailId));
  return GameClientRequests::Pushed(std::make_shared<GameRequest::ReadMail>(request));
}

std::shared_ptr<GameRequest::ReadAllMail> GameClientMail::ReadAllMail() {
  return GameClientRequests::Pushed(std::make_shared<GameRequest::ReadAllMail>(Protocol::ReadAllMailReq()));
}
