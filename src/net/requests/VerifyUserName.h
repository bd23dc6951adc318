#pragma once

#include "net/GameRequestBase.h"
#include "protocol.pb.h"

namespace GameRequest {

// VerifyUserNameReq: asks whether a display name would be accepted; changes nothing. The
// name-change popup answers every refusal itself.
class VerifyUserName final : public GameRequestBase<Protocol::VerifyUserNameReq, Protocol::VerifyUserNameRes> {
 public:
  explicit VerifyUserName(const Protocol::VerifyUserNameReq& request) : GameRequestBase(request) {}

  EventType Type() const override { return EventType::VerifyUserNameReq; }

 protected:
  bool HandleSuccess(const Protocol::VerifyUserNameRes& response) override;
};

}  // namespace GameRequest
