#pragma once

#include "net/GameRequestBase.h"
#include "protocol.pb.h"

namespace GameRequest {

// GetSpecialShopProductListReq: the shop's reset time and refresh counts go into the session; the
// offers are the caller's to show.
class GetSpecialShopProductList final
    : public GameRequestBase<Protocol::GetSpecialShopProductListReq, Protocol::GetSpecialShopProductListRes> {
 public:
  explicit GetSpecialShopProductList(const Protocol::GetSpecialShopProductListReq& request)
      : GameRequestBase(request) {}

  EventType Type() const override { return EventType::GetSpecialShopProductListReq; }

 protected:
  bool HandleSuccess(const Protocol::GetSpecialShopProductListRes& response) override;
};

}  // namespace GameRequest
