/*
 * Replaces the friend rows with one per record in the given order.
 */
#include "screens/social/UIFriendList.h"

void UIFriendList::Bind(const std::vector<Protocol::Friend>& friends) {
  Clear();
  for (const Protocol::Friend& record : friends) CreateItem().Bind(record);
}
