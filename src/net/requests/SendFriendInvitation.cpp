/*
 * Confirms a sent friend invitation with a toast; the answer's content is not read.
 */
#include "net/requests/SendFriendInvitation.h"

#include "net/GameUi.h"

namespace GameRequest {

bool SendFriendInvitation::HandleSuccess(const Protocol::SendFriendInvitationRes&) {
  GameUi::Current().Alert("ALERTER_FRIEND_INVITATION_SENT");
  return true;
}

}  // namespace GameRequest
