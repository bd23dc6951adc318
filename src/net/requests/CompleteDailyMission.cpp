/*
 * Hands a daily mission's answer to the shared claim step in RewardSteps.
 */
#include "net/requests/CompleteDailyMission.h"

#include "net/Session.h"
#include "net/requests/RewardSteps.h"

namespace GameRequest {

bool CompleteDailyMission::HandleSuccess(const Protocol::CompleteDailyMissionRes& response) {
  // The member pointer selects the session method that records daily missions.
  RewardSteps::ClaimMission("complete-dailymission", response, "CompleteDailyMissionRes",
                            &Session::AddDailyMissionRecord);
  return true;
}

}  // namespace GameRequest
