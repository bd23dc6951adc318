#pragma once

#include "net/GameRequestBase.h"
#include "protocol.pb.h"

namespace GameRequest {

// GetFriendInvitationListReq: the invitations received, in server order, for the invitations tab;
// nothing is kept.
class GetFriendInvitationList final : public GameRequestBase<Protocol::GetFriendInvitationListReq, Protocol::GetFriendInvitationListRes> {
 public:
  explicit GetFriendInvitationList(const Protocol::GetFriendInvitationListReq& request) : GameRequestBase(request) {}

  EventType Type() const override { return EventType::GetFriendInvitationListReq; }

 protected:
  bool HandleSuccess(const Protocol::GetFriendInvitationListRes& response) override;
};

}  // namespace GameRequest
