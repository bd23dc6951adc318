#pragma once

#include "net/GameRequestBase.h"
#include "protocol.pb.h"

namespace GameRequest {

// WatchCoinChargeAd: the coin charge after an advertisement and the records go into the session;
// coinCharged comes last, so its listeners see them.
class WatchCoinChargeAd final : public GameRequestBase<Protocol::WatchCoinChargeAdReq, Protocol::WatchCoinChargeAdRes> {
 public:
  explicit WatchCoinChargeAd(const Protocol::WatchCoinChargeAdReq& request) : GameRequestBase(request) {}

  EventType Type() const override { return EventType::WatchCoinChargeAd; }

 protected:
  bool HandleSuccess(const Protocol::WatchCoinChargeAdRes& response) override;
};

}  // namespace GameRequest
