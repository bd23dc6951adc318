#pragma once

#include <string>
#include <vector>

#include "app/widgets/UITabContext.h"
#include "foundation/events/GameEvent.h"
#include "platform/engine/Handle.h"
#include "protocol.pb.h"
#include "screens/social/UIFriendList.h"

// The friends page: asks for the list each time it is chosen and drops a friend once the server
// confirms the removal.
class UIFriendPopupContextFriends : public UITabContext {
 public:
  eng::Handle<UIFriendList> friends;

 protected:
  void OnRefresh() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnFriendListReceived(const std::vector<Protocol::Friend>& list);
  void OnFriendRemoved(const std::string& userId);

  EventSubscriptions _listeners;
};
