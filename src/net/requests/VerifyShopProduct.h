#pragma once

#include "net/GameRequestBase.h"
#include "protocol.pb.h"

namespace GameRequest {

// VerifyShopProductReq: asks whether a catalogue product may be bought; the result code is the
// whole answer.
class VerifyShopProduct final : public GameRequestBase<Protocol::VerifyShopProductReq, Protocol::VerifyShopProductRes> {
 public:
  explicit VerifyShopProduct(const Protocol::VerifyShopProductReq& request) : GameRequestBase(request) {}

  EventType Type() const override { return EventType::VerifyShopProductReq; }

 protected:
  bool HandleSuccess(const Protocol::VerifyShopProductRes& response) override;
};

}  // namespace GameRequest
