#pragma once

#include "net/GameRequestBase.h"
#include "protocol.pb.h"

namespace GameRequest {

// CreateAccountReq: logs in at once with the new account's credentials, which reach "auth" only
// through that login.
class CreateAccount final : public GameRequestBase<Protocol::CreateAccountReq, Protocol::CreateAccountRes> {
 public:
  explicit CreateAccount(const Protocol::CreateAccountReq& request) : GameRequestBase(request) {}

  EventType Type() const override { return EventType::CreateAccountReq; }

 protected:
  bool HandleSuccess(const Protocol::CreateAccountRes& response) override;
};

}  // namespace GameRequest
