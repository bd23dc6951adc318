#pragma once

#include "app/resources/UISkeletonCardImage.h"
#include "app/widgets/UITabContext.h"
#include "foundation/events/GameEvent.h"
#include "platform/engine/Handle.h"
#include "platform/ui/Text.h"

// The avatar page of the settings: the chosen avatar's art and name, and the way to change it.
class UISettingPopupContextAvatar : public UITabContext {
 public:
  eng::Handle<eng::Text> avatarNameText;
  eng::Handle<UISkeletonCardImage> avatarImage;

  // Opens the avatar choice.
  void OnClickChange();

 protected:
  void Awake() override;
  void OnRefresh() override;
  void OnDestroy() override;

 private:
  EventSubscriptions _listeners;
};
