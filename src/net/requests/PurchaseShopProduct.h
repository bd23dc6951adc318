#pragma once

#include "net/GameRequestBase.h"
#include "protocol.pb.h"

namespace GameRequest {

// PurchaseShopProductReq: the purchase's currencies, season, counter, cards and emotes go into the
// session, then the premium reward popup with the cards new to the player.
class PurchaseShopProduct final
    : public GameRequestBase<Protocol::PurchaseShopProductReq, Protocol::PurchaseShopProductRes> {
 public:
  explicit PurchaseShopProduct(const Protocol::PurchaseShopProductReq& request) : GameRequestBase(request) {}

  EventType Type() const override { return EventType::PurchaseShopProductReq; }

 protected:
  bool HandleSuccess(const Protocol::PurchaseShopProductRes& response) override;
};

}  // namespace GameRequest
