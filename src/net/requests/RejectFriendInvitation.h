/*
 * Declares the request that turns down a friend invitation and announces the result as an event.
 */
#pragma once

#include "net/GameRequestBase.h"
#include "protocol.pb.h"

namespace GameRequest {

// RejectFriendInvitationReq: friendInvitationRejected with the sender the server confirms.
class RejectFriendInvitation final : public GameRequestBase<Protocol::RejectFriendInvitationReq, Protocol::RejectFriendInvitationRes> {
 public:
  explicit RejectFriendInvitation(const Protocol::RejectFriendInvitationReq& request) : GameRequestBase(request) {}

  EventType Type() const override { return EventType::RejectFriendInvitationReq; }

 protected:
  // Raises the event with the answer's senderid, not the id in the request, and leaves the session
  // alone.
  bool HandleSuccess(const Protocol::RejectFriendInvitationRes& response) override;
};

}  // namespace GameRequest
