#include "net/requests/AcceptFriendInvitation.h"

#include "foundation/events/EventBus.h"

namespace GameRequest {

// The id the server confirms, which is the one the lists drop.
bool AcceptFriendInvitation::HandleSuccess(const Protocol::AcceptFriendInvitationRes& response) {
  EventBus::Instance().friendInvitationAccepted.Raise(response.senderid());
  return true;
}

}  // namespace GameRequest
