#pragma once

#include "net/GameRequestBase.h"
#include "protocol.pb.h"

namespace GameRequest {

// SendEmoteReq: the emote is shown when the server pushes it back, not when it is sent.
class SendEmote final : public GameRequestBase<Protocol::SendEmoteReq, Protocol::SendEmoteRes> {
 public:
  explicit SendEmote(const Protocol::SendEmoteReq& request) : GameRequestBase(request) {}

  EventType Type() const override { return EventType::SendEmoteReq; }
  bool IsNonBlock() const override { return true; }

 protected:
  bool HandleSuccess(const Protocol::SendEmoteRes& response) override;
};

}  // namespace GameRequest
