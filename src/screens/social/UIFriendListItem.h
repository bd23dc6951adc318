#pragma once

#include <memory>
#include <string_view>

#include "platform/engine/Template.h"
#include "protocol.pb.h"
#include "screens/social/UIFriendRowItem.h"

// A friend: remove them, see their profile, or invite them to a custom battle.
class UIFriendListItem : public UIFriendRowItem<Protocol::Friend> {
 public:
  static constexpr std::string_view TemplateName = "UI/UIFriendListItem";

  // Asks first; the row goes when the server confirms.
  void OnClickRemove();
  void OnClickInfo();
  // Invites by name, without the invitation popup's checks; the friend popup closes on success.
  void OnClickCreateCustomGame();

  static std::shared_ptr<const eng::Template> Template();
};
