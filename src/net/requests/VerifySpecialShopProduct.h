#pragma once

#include "net/GameRequestBase.h"
#include "protocol.pb.h"

namespace GameRequest {

// VerifySpecialShopProductReq: asks whether a special-shop offer may be bought; the result code is
// the whole answer.
class VerifySpecialShopProduct final
    : public GameRequestBase<Protocol::VerifySpecialShopProductReq, Protocol::VerifySpecialShopProductRes> {
 public:
  explicit VerifySpecialShopProduct(const Protocol::VerifySpecialShopProductReq& request) : GameRequestBase(request) {}

  EventType Type() const override { return EventType::VerifySpecialShopProductReq; }

 protected:
  bool HandleSuccess(const Protocol::VerifySpecialShopProductRes& response) override;
};

}  // namespace GameRequest
