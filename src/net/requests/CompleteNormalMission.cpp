/*
 * Runs the shared claim step on a normal mission's response; unlike the event claim, it names
 * Session::AddNormalMissionRecord for the record.
 */
#include "net/requests/CompleteNormalMission.h"

#include "net/Session.h"
#include "net/requests/RewardSteps.h"

namespace GameRequest {

bool CompleteNormalMission::HandleSuccess(const Protocol::CompleteNormalMissionRes& response) {
  RewardSteps::ClaimMission("complete-normal-mission", response, "CompleteNormalMissionRes",
                            &Session::AddNormalMissionRecord);
  return true;
}

}  // namespace GameRequest
