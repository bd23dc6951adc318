#pragma once

#include <vector>

#include "app/widgets/UIListT.h"
#include "protocol.pb.h"
#include "screens/social/UIFriendListItem.h"

// The friends, in the server's order.
class UIFriendList : public UIListT<UIFriendListItem> {
 public:
  void Bind(const std::vector<Protocol::Friend>& friends);
};
