/*
 * Declares the request that ends a friendship and announces the result as an event.
 */
#pragma once

#include "net/GameRequestBase.h"
#include "protocol.pb.h"

namespace GameRequest {

// RemoveFriendReq: friendRemoved with the friend the server confirms.
class RemoveFriend final : public GameRequestBase<Protocol::RemoveFriendReq, Protocol::RemoveFriendRes> {
 public:
  explicit RemoveFriend(const Protocol::RemoveFriendReq& request) : GameRequestBase(request) {}

  EventType Type() const override { return EventType::RemoveFriendReq; }

 protected:
  // Raises the event with the answer's friendid, not the request's, and leaves the session alone.
  bool HandleSuccess(const Protocol::RemoveFriendRes& response) override;
};

}  // namespace GameRequest
