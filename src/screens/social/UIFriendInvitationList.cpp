/*
 * Rebuilds the invitation rows from scratch, one per record in the given order.
 */
#include "screens/social/UIFriendInvitationList.h"

void UIFriendInvitationList::Bind(const std::vector<Protocol::FriendInvitation>& invitations) {
  Clear();
  for (const Protocol::FriendInvitation& record : invitations) CreateItem().Bind(record);
}
