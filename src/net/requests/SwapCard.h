#pragma once

#include "net/GameRequestBase.h"
#include "protocol.pb.h"

namespace GameRequest {

// SwapCardReq: the edited deck replaces the session's deck of its slot; deckChanged names the card
// put in.
class SwapCard final : public GameRequestBase<Protocol::SwapCardReq, Protocol::SwapCardRes> {
 public:
  explicit SwapCard(const Protocol::SwapCardReq& request) : GameRequestBase(request) {}

  EventType Type() const override { return EventType::SwapCardReq; }

 protected:
  bool HandleSuccess(const Protocol::SwapCardRes& response) override;
};

}  // namespace GameRequest
