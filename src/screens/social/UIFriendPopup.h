#pragma once

#include <string_view>

#include "app/ui/UIPopup.h"
#include "app/widgets/UITab.h"
#include "foundation/events/GameEvent.h"
#include "platform/engine/Handle.h"

// Friends on four tab pages: the friend list, the invitations received, inviting by name, and
// rewards. Opens on the friend list; closes once a custom battle is created.
class UIFriendPopup : public UIPopup {
 public:
  static constexpr std::string_view ClassName = "UIFriendPopup";
  static constexpr int FriendsTab = 0;
  static constexpr int InvitationsTab = 1;
  static constexpr int SendInvitationTab = 2;
  static constexpr int RewardsTab = 3;

  eng::Handle<UITab> tab;

  static UIFriendPopup& Show();

  static void RegisterTemplate();

 protected:
  void OnEnable() override;
  void OnDestroy() override;

 private:
  EventSubscription _customBattleCreated;
};
