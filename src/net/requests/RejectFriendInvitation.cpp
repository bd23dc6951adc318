#include "net/requests/RejectFriendInvitation.h"

#include "foundation/events/EventBus.h"

namespace GameRequest {

// The id the server confirms, which is the one the lists drop.
bool RejectFriendInvitation::HandleSuccess(const Protocol::RejectFriendInvitationRes& response) {
  EventBus::Instance().friendInvitationRejected.Raise(response.senderid());
  return true;
}

}  // namespace GameRequest
