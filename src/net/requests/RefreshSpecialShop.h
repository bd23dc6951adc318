#pragma once

#include "net/GameRequestBase.h"
#include "protocol.pb.h"

namespace GameRequest {

// RefreshSpecialShopReq: the crystal paid and the refresh count go into the session, then a toast;
// the new offers are the caller's to show.
class RefreshSpecialShop final
    : public GameRequestBase<Protocol::RefreshSpecialShopReq, Protocol::RefreshSpecialShopRes> {
 public:
  explicit RefreshSpecialShop(const Protocol::RefreshSpecialShopReq& request) : GameRequestBase(request) {}

  EventType Type() const override { return EventType::RefreshSpecialShopReq; }

 protected:
  bool HandleSuccess(const Protocol::RefreshSpecialShopRes& response) override;
};

}  // namespace GameRequest
