#pragma once

#include <vector>

#include "app/widgets/UIListT.h"
#include "protocol.pb.h"
#include "screens/social/UIFriendInvitationListItem.h"

// The friend invitations received, in the server's order.
class UIFriendInvitationList : public UIListT<UIFriendInvitationListItem> {
 public:
  void Bind(const std::vector<Protocol::FriendInvitation>& invitations);
};
