#pragma once

#include <memory>
#include <string_view>

#include "platform/engine/Template.h"
#include "protocol.pb.h"
#include "screens/social/UIFriendRowItem.h"

// A friend invitation received: accept or reject it, or see the sender's profile. The row goes
// when the server confirms the answer.
class UIFriendInvitationListItem : public UIFriendRowItem<Protocol::FriendInvitation> {
 public:
  static constexpr std::string_view TemplateName = "UI/UIFriendInvitationListItem";

  void OnClickAccept();
  void OnClickReject();
  void OnClickInfo();

  static std::shared_ptr<const eng::Template> Template();
};
