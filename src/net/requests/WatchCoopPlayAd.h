#pragma once

#include "net/GameRequestBase.h"
#include "protocol.pb.h"

namespace GameRequest {

// WatchCoopPlayCountChargeAd: the cooperative play count after an advertisement goes into the
// session; coopPlayCountChanged, then a toast.
class WatchCoopPlayAd final : public GameRequestBase<Protocol::WatchCoopPlayAdReq, Protocol::WatchCoopPlayAdRes> {
 public:
  explicit WatchCoopPlayAd(const Protocol::WatchCoopPlayAdReq& request) : GameRequestBase(request) {}

  EventType Type() const override { return EventType::WatchCoopPlayCountChargeAd; }

 protected:
  bool HandleSuccess(const Protocol::WatchCoopPlayAdRes& response) override;
};

}  // namespace GameRequest
