#pragma once

#include "net/GameRequestBase.h"
#include "protocol.pb.h"

namespace GameRequest {

// SendFriendInvitationReq: invites a player by name; a toast says it went out.
class SendFriendInvitation final : public GameRequestBase<Protocol::SendFriendInvitationReq, Protocol::SendFriendInvitationRes> {
 public:
  explicit SendFriendInvitation(const Protocol::SendFriendInvitationReq& request) : GameRequestBase(request) {}

  EventType Type() const override { return EventType::SendFriendInvitationReq; }

 protected:
  bool HandleSuccess(const Protocol::SendFriendInvitationRes& response) override;
};

}  // namespace GameRequest
