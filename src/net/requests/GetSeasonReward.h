#pragma once

#include "net/GameRequestBase.h"
#include "protocol.pb.h"

namespace GameRequest {

// GetSeasonRewardReq: claims one reward of the season track; the new totals, the season's record,
// cards and emotes go into the session and the reward popup shows the grant in its track's style.
class GetSeasonReward final : public GameRequestBase<Protocol::GetSeasonRewardReq, Protocol::GetSeasonRewardRes> {
 public:
  explicit GetSeasonReward(const Protocol::GetSeasonRewardReq& request) : GameRequestBase(request) {}

  EventType Type() const override { return EventType::GetSeasonRewardReq; }

 protected:
  bool HandleSuccess(const Protocol::GetSeasonRewardRes& response) override;
};

}  // namespace GameRequest
