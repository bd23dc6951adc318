#pragma once

#include <memory>
#include <vector>

#include "app/ui/UINotification.h"
#include "foundation/core/Mail.h"
#include "foundation/events/EventData.h"
#include "foundation/events/GameEvent.h"
#include "platform/engine/Template.h"

// Banners for received mail and battle invitations. Banners stack as children; a view change
// removes them all.
class UINotificationManager : public eng::Component {
 public:
  static constexpr float MailSeconds = 5.0f;
  // An invitation waits for the player: until tapped or the view changes.
  static constexpr float InvitationSeconds = 999999.0f;

  // The banner template; the built-in "UI/Notification" when not set.
  std::shared_ptr<const eng::Template> item;

  // A new banner as the last child, listed until it goes.
  UINotification& Create();
  const std::vector<eng::Handle<UINotification>>& Notifications() const { return _notifications; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void OnViewChanged();
  void OnMailReceived(const Core::Mail& mail);
  void OnCustomBattleInvited(const CustomBattleInviteEventData& invitation);

  std::vector<eng::Handle<UINotification>> _notifications;
  EventSubscriptions _listeners;
};
