/*
 * Converts the friends and raises them on the event bus, even when the list is empty.
 */
#include "net/requests/GetFriendList.h"

#include "foundation/events/EventBus.h"
#include "net/ProtoBufConverter.h"

namespace GameRequest {

bool GetFriendList::HandleSuccess(const Protocol::GetFriendListRes& response) {
  EventBus::Instance().friendListReceived.Raise(ProtoBufConverter::ToList(response.friends()));
  return true;
}

}  // namespace GameRequest
