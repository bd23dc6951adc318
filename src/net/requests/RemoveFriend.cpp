#include "net/requests/RemoveFriend.h"

#include "foundation/events/EventBus.h"

namespace GameRequest {

// The id the server confirms, which is the one the lists drop.
bool RemoveFriend::HandleSuccess(const Protocol::RemoveFriendRes& response) {
  EventBus::Instance().friendRemoved.Raise(response.friendid());
  return true;
}

}  // namespace GameRequest
