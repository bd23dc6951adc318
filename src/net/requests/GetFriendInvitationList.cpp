/*
 * Converts the invitations and raises them on the event bus; an empty list is raised too, so
 * listeners hear it.
 */
#include "net/requests/GetFriendInvitationList.h"

#include "foundation/events/EventBus.h"
#include "net/ProtoBufConverter.h"

namespace GameRequest {

bool GetFriendInvitationList::HandleSuccess(const Protocol::GetFriendInvitationListRes& response) {
  EventBus::Instance().friendInvitationsReceived.Raise(ProtoBufConverter::ToList(response.invitations()));
  return true;
}

}  // namespace GameRequest
