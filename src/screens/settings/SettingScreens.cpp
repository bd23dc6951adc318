/*
 * Connects the settings popups to the rest of the program. Install fills the callbacks through
 * which other screens open them and adds RegisterTemplates as a part of two scenes; it passes that
 * function on and does not call it itself.
 */
#include "screens/settings/SettingScreens.h"

#include <utility>

#include "app/hud/HudLinks.h"
#include "app/startup/AppBootstrap.h"
#include "app/startup/AppScenes.h"
#include "app/startup/StartupHooks.h"
#include "app/ui/ScreenLinks.h"
#include "screens/settings/UIAccountLinkPopup.h"
#include "screens/settings/UILoginAsAnotherAccountPopup.h"
#include "screens/settings/UINameChangePopup.h"
#include "screens/settings/UISelfIntroductionChangePopup.h"
#include "screens/settings/UISettingPopup.h"
#include "screens/settings/UITermsPopup.h"

void SettingScreens::RegisterTemplates() {
  UISettingPopup::RegisterTemplate();
  UINameChangePopup::RegisterTemplate();
  UISelfIntroductionChangePopup::RegisterTemplate();
  UITermsPopup::RegisterTemplate();
  UILoginAsAnotherAccountPopup::RegisterTemplate();
  UIAccountLinkPopup::RegisterTemplate();
}

void SettingScreens::Install() {
  HudLinks::settingPopup = [] { UISettingPopup::Show(); };
  ScreenLinks::nameChangePopup = [] { UINameChangePopup::Show(); };
  // The caller's callback is moved on into the popup, so no copy is made.
  StartupHooks::Current().showLoginAsAnotherAccount = [](std::function<void()> chosen) {
    UILoginAsAnotherAccountPopup::Show(std::move(chosen));
  };
  // The title screen offers the account choice too.
  AppScenes::AddPart(AppBootstrap::TitleScene, "settings", &SettingScreens::RegisterTemplates);
  // Both scenes use the same function, so a popup added to RegisterTemplates reaches the two
  // alike.
  AppScenes::AddPart(AppBootstrap::MainScene, "settings", &SettingScreens::RegisterTemplates);
}
