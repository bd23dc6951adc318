#pragma once

#include "net/GameRequestBase.h"
#include "protocol.pb.h"

namespace GameRequest {

// MoveAvatarReq: the own avatar's walk target, for the others; the answer only confirms it.
class MoveAvatar final : public GameRequestBase<Protocol::MoveAvatarReq, Protocol::MoveAvatarRes> {
 public:
  explicit MoveAvatar(const Protocol::MoveAvatarReq& request) : GameRequestBase(request) {}

  EventType Type() const override { return EventType::MoveAvatarReq; }
  bool IsNonBlock() const override { return true; }

 protected:
  bool HandleSuccess(const Protocol::MoveAvatarRes& response) override;
};

}  // namespace GameRequest
