/*
 * Ties the accept message to its answer type through GameRequestBase, and on success passes the
 * news on through the event bus without writing to the session itself.
 */
#pragma once

#include "net/GameRequestBase.h"
#include "protocol.pb.h"

namespace GameRequest {

// AcceptFriendInvitationReq: friendInvitationAccepted with the sender the server confirms.
class AcceptFriendInvitation final : public GameRequestBase<Protocol::AcceptFriendInvitationReq, Protocol::AcceptFriendInvitationRes> {
 public:
  explicit AcceptFriendInvitation(const Protocol::AcceptFriendInvitationReq& request) : GameRequestBase(request) {}

  EventType Type() const override { return EventType::AcceptFriendInvitationReq; }

 protected:
  // Returns true in every case, after raising the event.
  bool HandleSuccess(const Protocol::AcceptFriendInvitationRes& response) override;
};

}  // namespace GameRequest
