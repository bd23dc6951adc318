#pragma once

#include "net/GameRequestBase.h"
#include "protocol.pb.h"

namespace GameRequest {

// OpenLootBoxReq: the box's new currencies, advertisement counts, records and cards go into the
// session; lootBoxOpened follows, then the result popup with the cards new to the player.
class OpenLootBox final : public GameRequestBase<Protocol::OpenLootBoxReq, Protocol::OpenLootBoxRes> {
 public:
  explicit OpenLootBox(const Protocol::OpenLootBoxReq& request) : GameRequestBase(request) {}

  EventType Type() const override { return EventType::OpenLootBoxReq; }

 protected:
  bool HandleSuccess(const Protocol::OpenLootBoxRes& response) override;
};

}  // namespace GameRequest
