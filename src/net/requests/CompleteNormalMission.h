#pragma once

#include "net/GameRequestBase.h"
#include "protocol.pb.h"

namespace GameRequest {

// CompleteNormalMission: as the daily claim, with a normal mission's completion record.
class CompleteNormalMission final
    : public GameRequestBase<Protocol::CompleteNormalMissionReq, Protocol::CompleteNormalMissionRes> {
 public:
  explicit CompleteNormalMission(const Protocol::CompleteNormalMissionReq& request) : GameRequestBase(request) {}

  EventType Type() const override { return EventType::CompleteNormalMission; }

 protected:
  bool HandleSuccess(const Protocol::CompleteNormalMissionRes& response) override;
};

}  // namespace GameRequest
