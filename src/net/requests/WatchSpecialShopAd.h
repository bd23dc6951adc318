#pragma once

#include "net/GameRequestBase.h"
#include "protocol.pb.h"

namespace GameRequest {

// WatchSpecialShopAd: a refresh paid by an advertisement; its view count and the records go into
// the session, then a toast.
class WatchSpecialShopAd final
    : public GameRequestBase<Protocol::WatchSpecialShopAdReq, Protocol::WatchSpecialShopAdRes> {
 public:
  explicit WatchSpecialShopAd(const Protocol::WatchSpecialShopAdReq& request) : GameRequestBase(request) {}

  EventType Type() const override { return EventType::WatchSpecialShopAd; }

 protected:
  bool HandleSuccess(const Protocol::WatchSpecialShopAdRes& response) override;
};

}  // namespace GameRequest
