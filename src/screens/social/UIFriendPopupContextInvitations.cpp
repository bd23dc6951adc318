/*
 * Asks for the received invitations and shows them when they arrive as an event. Accepting or
 * rejecting happens in the row, and this page hears of the result through the bus and drops the
 * row. Listening lasts from enable to disable, so answers that come in between are missed until
 * the list is asked for again.
 */
#include "screens/social/UIFriendPopupContextInvitations.h"

#include "foundation/events/EventBus.h"
#include "net/GameClient.h"
#include "screens/modes/ModeRequests.h"

void UIFriendPopupContextInvitations::OnRefresh() {
  ModeRequests::Sent(GameClient::Instance().GetFriendInvitationList());
}

void UIFriendPopupContextInvitations::OnEnable() {
  EventBus& bus = EventBus::Instance();
  // Drops earlier subscriptions, so that enabling twice does not handle each event twice.
  _listeners.Clear();
  _listeners.Add(
      bus.friendInvitationsReceived.Subscribe<&UIFriendPopupContextInvitations::OnInvitationsReceived>(this));
  // Accepted and rejected share one handler, because the row goes in both cases.
  _listeners.Add(bus.friendInvitationAccepted.Subscribe<&UIFriendPopupContextInvitations::OnAnswered>(this));
  _listeners.Add(bus.friendInvitationRejected.Subscribe<&UIFriendPopupContextInvitations::OnAnswered>(this));
}

void UIFriendPopupContextInvitations::OnDisable() { _listeners.Clear(); }

void UIFriendPopupContextInvitations::OnInvitationsReceived(const std::vector<Protocol::FriendInvitation>& list) {
  if (UIFriendInvitationList* shown = invitationList.Get()) shown->Bind(list);
}

void UIFriendPopupContextInvitations::OnAnswered(const std::string& senderId) {
  if (UIFriendInvitationList* shown = invitationList.Get()) {
    // The event carries the sender's id, which is what an invitation row returns as its user id.
    shown->Remove([&senderId](const UIFriendInvitationListItem& item) { return item.UserId() == senderId; });
  }
}
