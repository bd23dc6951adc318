#pragma once

#include "net/GameRequestBase.h"
#include "protocol.pb.h"

namespace GameRequest {

// ChangeNameReq: the new name goes into the session and is announced as a name change, as the
// server's push would. The crystal the change cost is the caller's to apply.
class ChangeName final : public GameRequestBase<Protocol::ChangeNameReq, Protocol::ChangeNameRes> {
 public:
  explicit ChangeName(const Protocol::ChangeNameReq& request) : GameRequestBase(request) {}

  EventType Type() const override { return EventType::ChangeNameReq; }

 protected:
  bool HandleSuccess(const Protocol::ChangeNameRes& response) override;
};

}  // namespace GameRequest
