#pragma once

#include <string>
#include <vector>

#include "app/widgets/UITabContext.h"
#include "foundation/events/GameEvent.h"
#include "platform/engine/Handle.h"
#include "protocol.pb.h"
#include "screens/social/UIFriendInvitationList.h"

// The invitations page: asks for them each time it is chosen and drops one once the server
// confirms it accepted or rejected.
class UIFriendPopupContextInvitations : public UITabContext {
 public:
  eng::Handle<UIFriendInvitationList> invitationList;

 protected:
  void OnRefresh() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnInvitationsReceived(const std::vector<Protocol::FriendInvitation>& list);
  void OnAnswered(const std::string& senderId);

  EventSubscriptions _listeners;
};
