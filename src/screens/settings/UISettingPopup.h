#pragma once

#include <string_view>

#include "app/ui/UIPopup.h"
#include "app/widgets/UITab.h"
#include "foundation/events/GameEvent.h"
#include "platform/engine/Handle.h"

// The player's settings on three tab pages: account and switches, lifetime records, the avatar.
// It opens on the first page every time and redraws its pages after each login while open.
class UISettingPopup : public UIPopup {
 public:
  static constexpr std::string_view ClassName = "UISettingPopup";
  static constexpr int InfoTab = 0;
  static constexpr int RecordTab = 1;
  static constexpr int AvatarTab = 2;

  eng::Handle<UITab> tab;

  static UISettingPopup& Show();

  static void RegisterTemplate();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnLoginSucceed();

  EventSubscriptions _listeners;
};
