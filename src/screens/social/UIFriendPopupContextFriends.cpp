/*
 * Asks for the friend list and shows it when it arrives. The request and the display meet on the
 * event bus: OnRefresh sends and returns, and the received event later fills the list. Listening
 * lasts from enable to disable, so a list that arrives while the page is disabled is not shown.
 */
#include "screens/social/UIFriendPopupContextFriends.h"

#include "foundation/events/EventBus.h"
#include "net/GameClient.h"
#include "screens/modes/ModeRequests.h"

void UIFriendPopupContextFriends::OnRefresh() { ModeRequests::Sent(GameClient::Instance().GetFriendList()); }

void UIFriendPopupContextFriends::OnEnable() {
  EventBus& bus = EventBus::Instance();
  // Clearing first means a second enable without a disable between cannot leave two listeners for
  // one event.
  _listeners.Clear();
  _listeners.Add(bus.friendListReceived.Subscribe<&UIFriendPopupContextFriends::OnFriendListReceived>(this));
  _listeners.Add(bus.friendRemoved.Subscribe<&UIFriendPopupContextFriends::OnFriendRemoved>(this));
}

void UIFriendPopupContextFriends::OnDisable() { _listeners.Clear(); }

void UIFriendPopupContextFriends::OnFriendListReceived(const std::vector<Protocol::Friend>& list) {
  if (UIFriendList* shown = friends.Get()) shown->Bind(list);
}

void UIFriendPopupContextFriends::OnFriendRemoved(const std::string& userId) {
  if (UIFriendList* shown = friends.Get()) {
    // Matches by user id, since names are display text. An id that no row carries takes nothing
    // away.
    shown->Remove([&userId](const UIFriendListItem& item) { return item.UserId() == userId; });
  }
}
