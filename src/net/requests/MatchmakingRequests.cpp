/*
 * Turns four matchmaking and custom battle answers into event bus signals. Nothing is read from
 * the responses, so a signal says only that the request succeeded.
 */
#include "net/requests/MatchmakingRequests.h"

#include "foundation/events/EventBus.h"

namespace GameRequest {

bool StartMatchmaking::HandleSuccess(const Protocol::StartMatchmakingRes&) {
  EventBus::Instance().matchmakingStarted.Raise();
  return true;
}

bool StopMatchmaking::HandleSuccess(const Protocol::StopMatchmakingRes&) {
  EventBus::Instance().matchmakingStopped.Raise();
  return true;
}

bool CreateCustomBattle::HandleSuccess(const Protocol::CreateCustomBattleRes&) {
  EventBus::Instance().customBattleCreated.Raise();
  return true;
}

// The signal carries no battle identity; listeners must know which custom battle they had.
bool DestroyCustomBattle::HandleSuccess(const Protocol::DestroyCustomBattleRes&) {
  EventBus::Instance().customBattleDestroyed.Raise();
  return true;
}

}  // namespace GameRequest
