#pragma once

#include "net/GameRequestBase.h"
#include "protocol.pb.h"

namespace GameRequest {

// GetFriendListReq: the friends, in server order, for the friends tab; nothing is kept.
class GetFriendList final : public GameRequestBase<Protocol::GetFriendListReq, Protocol::GetFriendListRes> {
 public:
  explicit GetFriendList(const Protocol::GetFriendListReq& request) : GameRequestBase(request) {}

  EventType Type() const override { return EventType::GetFriendListReq; }

 protected:
  bool HandleSuccess(const Protocol::GetFriendListRes& response) override;
};

}  // namespace GameRequest
