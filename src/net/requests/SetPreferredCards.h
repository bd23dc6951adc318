#pragma once

#include "net/GameRequestBase.h"
#include "protocol.pb.h"

namespace GameRequest {

// SetPreferredCards: the preferred card types become the server's list.
class SetPreferredCards final : public GameRequestBase<Protocol::SetPreferredCardsReq, Protocol::SetPreferredCardsRes> {
 public:
  explicit SetPreferredCards(const Protocol::SetPreferredCardsReq& request) : GameRequestBase(request) {}

  EventType Type() const override { return EventType::SetPreferredCards; }

 protected:
  bool HandleSuccess(const Protocol::SetPreferredCardsRes& response) override;
};

}  // namespace GameRequest
