#pragma once

#include "net/GameRequestBase.h"
#include "protocol.pb.h"

namespace GameRequest {

// UpgradeCardReq: the gold paid, the upgraded card and the records go into the session, then
// cardUpgraded tells the card screen to show the level-up.
class UpgradeCard final : public GameRequestBase<Protocol::UpgradeCardReq, Protocol::UpgradeCardRes> {
 public:
  explicit UpgradeCard(const Protocol::UpgradeCardReq& request) : GameRequestBase(request) {}

  EventType Type() const override { return EventType::UpgradeCardReq; }

 protected:
  bool HandleSuccess(const Protocol::UpgradeCardRes& response) override;
};

}  // namespace GameRequest
