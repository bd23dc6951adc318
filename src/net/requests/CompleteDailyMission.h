#pragma once

#include "net/GameRequestBase.h"
#include "protocol.pb.h"

namespace GameRequest {

// CompleteDailyMission: the claim's currencies, completion record, cards and emotes go into the
// session, then the reward popup.
class CompleteDailyMission final
    : public GameRequestBase<Protocol::CompleteDailyMissionReq, Protocol::CompleteDailyMissionRes> {
 public:
  explicit CompleteDailyMission(const Protocol::CompleteDailyMissionReq& request) : GameRequestBase(request) {}

  EventType Type() const override { return EventType::CompleteDailyMission; }

 protected:
  bool HandleSuccess(const Protocol::CompleteDailyMissionRes& response) override;
};

}  // namespace GameRequest
