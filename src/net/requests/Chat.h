#pragma once

#include "net/GameRequestBase.h"
#include "protocol.pb.h"

namespace GameRequest {

// ChatReq: one chat line. The line is shown when the server pushes it back, not when it is sent.
class Chat final : public GameRequestBase<Protocol::ChatReq, Protocol::ChatRes> {
 public:
  explicit Chat(const Protocol::ChatReq& request) : GameRequestBase(request) {}

  EventType Type() const override { return EventType::ChatReq; }
  bool IsNonBlock() const override { return true; }

 protected:
  bool HandleSuccess(const Protocol::ChatRes& response) override;
};

}  // namespace GameRequest
