/*
 * Stores a confirmed name in the session, then announces it through the event bus.
 */
#include "net/requests/ChangeName.h"

#include "foundation/events/EventBus.h"
#include "net/Session.h"

namespace GameRequest {

bool ChangeName::HandleSuccess(const Protocol::ChangeNameRes& response) {
  Session& session = Session::Require();
  session.SetUserName(response.name());
  Protocol::AvatarNameChangeNotify change;
  change.set_id(session.UserId());
  // Read back from the session, so it must follow SetUserName or the old name would be announced.
  change.set_name(session.UserName());
  EventBus::Instance().avatarNameChanged.Raise(change);
  return true;
}

}  // namespace GameRequest
