#pragma once

#include "net/GameRequestBase.h"
#include "protocol.pb.h"

namespace GameRequest {

// PurchaseSpecialShopProductReq: currencies and cards go into the session, specialShopProductChanged
// hands the offer's new stock to its list item, then the premium reward popup.
class PurchaseSpecialShopProduct final
    : public GameRequestBase<Protocol::PurchaseSpecialShopProductReq, Protocol::PurchaseSpecialShopProductRes> {
 public:
  explicit PurchaseSpecialShopProduct(const Protocol::PurchaseSpecialShopProductReq& request)
      : GameRequestBase(request) {}

  EventType Type() const override { return EventType::PurchaseSpecialShopProductReq; }

 protected:
  bool HandleSuccess(const Protocol::PurchaseSpecialShopProductRes& response) override;
};

}  // namespace GameRequest
