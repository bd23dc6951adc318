/*
 * Applies a confirmed avatar change to the session, then announces it through the event bus.
 */
#include "net/requests/ChangeAvatar.h"

#include "foundation/events/EventBus.h"
#include "net/GameClient.h"
#include "net/Session.h"

namespace GameRequest {

bool ChangeAvatar::HandleSuccess(const Protocol::ChangeAvatarRes& response) {
  Session& session = Session::Require();
  // Stored before the event is raised, so a listener that reads the session finds the new avatar.
  session.SetAvatar(response.avatar());
  Protocol::AvatarChangeNotify change;
  change.set_id(session.UserId());
  change.set_socketid(GameClient::Instance().SocketId());
  change.set_avatar(response.avatar());
  EventBus::Instance().avatarChanged.Raise(change);
  return true;
}

}  // namespace GameRequest
