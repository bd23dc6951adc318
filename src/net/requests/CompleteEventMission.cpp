/*
 * Passes a completed event mission's response to the shared claim step, naming
 * Session::UpdateEventMissionRecord as the member that takes its record.
 */
#include "net/requests/CompleteEventMission.h"

#include "net/Session.h"
#include "net/requests/RewardSteps.h"

namespace GameRequest {

bool CompleteEventMission::HandleSuccess(const Protocol::CompleteEventMissionRes& response) {
  RewardSteps::ClaimMission("complete-event-mission", response, "CompleteEventMissionRes",
                            &Session::UpdateEventMissionRecord);
  return true;
}

}  // namespace GameRequest
