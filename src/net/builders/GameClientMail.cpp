#include "net/builders/GameClientMail.h"

#include <utility>

#include "net/GameClientRequests.h"

namespace {

template <class Request>
std::shared_ptr<Request> Pushed(std::shared_ptr<Request> request) {
  GameClientRequests::Instance().Push(request);
  return request;
}

}  // namespace

std::shared_ptr<GameRequest::GetMailList> GameClientMail::GetMailList() {
  return Pushed(std::make_shared<GameRequest::GetMailList>(Protocol::GetMailListReq()));
}

std::shared_ptr<GameRequest::ReadMail> GameClientMail::ReadMail(std::string mailId) {
  Protocol::ReadMailReq request;
  request.set_mailid(std::move(mailId));
  return Pushed(std::make_shared<GameRequest::ReadMail>(request));
}

std::shared_ptr<GameRequest::ReadAllMail> GameClientMail::ReadAllMail() {
  return Pushed(std::make_shared<GameRequest::ReadAllMail>(Protocol::ReadAllMailReq()));
}
