#pragma once

#include "net/GameRequestBase.h"
#include "protocol.pb.h"

namespace GameRequest {

// ChargeCoin: the coin charge and its advertisement count, as the server holds them, go into the
// session.
class ChargeCoin final : public GameRequestBase<Protocol::ChargeCoinReq, Protocol::ChargeCoinRes> {
 public:
  explicit ChargeCoin(const Protocol::ChargeCoinReq& request) : GameRequestBase(request) {}

  EventType Type() const override { return EventType::ChargeCoin; }

 protected:
  bool HandleSuccess(const Protocol::ChargeCoinRes& response) override;
};

}  // namespace GameRequest
