#pragma once

#include "net/GameRequestBase.h"
#include "protocol.pb.h"

namespace GameRequest {

// GetUserInfo: another player's public profile, for the caller to show; nothing is kept.
class GetUserInfo final : public GameRequestBase<Protocol::GetUserInfoReq, Protocol::GetUserInfoRes> {
 public:
  explicit GetUserInfo(const Protocol::GetUserInfoReq& request) : GameRequestBase(request) {}

  EventType Type() const override { return EventType::GetUserInfo; }
  bool IsNonBlock() const override { return true; }

 protected:
  bool HandleSuccess(const Protocol::GetUserInfoRes& response) override;
};

}  // namespace GameRequest
