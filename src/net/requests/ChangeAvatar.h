#pragma once

#include "net/GameRequestBase.h"
#include "protocol.pb.h"

namespace GameRequest {

// ChangeAvatarReq: the new avatar type goes into the session and is announced to the lobby as an
// avatar change of this connection, as the server's push would.
class ChangeAvatar final : public GameRequestBase<Protocol::ChangeAvatarReq, Protocol::ChangeAvatarRes> {
 public:
  explicit ChangeAvatar(const Protocol::ChangeAvatarReq& request) : GameRequestBase(request) {}

  EventType Type() const override { return EventType::ChangeAvatarReq; }

 protected:
  bool HandleSuccess(const Protocol::ChangeAvatarRes& response) override;
};

}  // namespace GameRequest
