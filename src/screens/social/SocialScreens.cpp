#include "screens/social/SocialScreens.h"

#include "app/hud/HudLinks.h"
#include "app/startup/AppBootstrap.h"
#include "app/startup/AppScenes.h"
#include "screens/social/UIChatPopup.h"
#include "screens/social/UIFriendPopup.h"

void SocialScreens::RegisterTemplates() {
  UIChatPopup::RegisterTemplate();
  UIFriendPopup::RegisterTemplate();
}

void SocialScreens::Install() {
  HudLinks::chatPopup = [] { UIChatPopup::Show(); };
  HudLinks::friendPopup = [] { UIFriendPopup::Show(); };
  AppScenes::AddPart(AppBootstrap::MainScene, "social", &SocialScreens::RegisterTemplates);
}
