#pragma once

#include "net/GameRequestBase.h"
#include "protocol.pb.h"

namespace GameRequest {

// CompleteEventMission: as the daily claim; the event's whole progress record replaces the one held.
class CompleteEventMission final
    : public GameRequestBase<Protocol::CompleteEventMissionReq, Protocol::CompleteEventMissionRes> {
 public:
  explicit CompleteEventMission(const Protocol::CompleteEventMissionReq& request) : GameRequestBase(request) {}

  EventType Type() const override { return EventType::CompleteEventMission; }

 protected:
  bool HandleSuccess(const Protocol::CompleteEventMissionRes& response) override;
};

}  // namespace GameRequest
