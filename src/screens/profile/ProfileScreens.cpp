/*
 * Connects the player popups to the places that open them. Install fills the links of the HUD, the
 * screens, the battle view and the results with callbacks, and adds RegisterTemplates as a part of
 * the main scene. The links hold functions only, so no popup is created until one of them is
 * called.
 */
#include "screens/profile/ProfileScreens.h"

#include <functional>
#include <string>

#include "app/hud/HudLinks.h"
#include "app/startup/AppBootstrap.h"
#include "app/startup/AppScenes.h"
#include "app/ui/ScreenLinks.h"
#include "battle/presentation/BattleView.h"
#include "screens/profile/UIAvatarChangePopup.h"
#include "screens/profile/UIEmoteSelectPopup.h"
#include "screens/profile/UIUserInfoPopup.h"
#include "screens/profile/UIUserReportPopup.h"
#include "screens/results/ResultLinks.h"

void ProfileScreens::RegisterTemplates() {
  UIEmoteSelectPopup::RegisterTemplate();
  UIUserInfoPopup::RegisterTemplate();
  UIUserReportPopup::RegisterTemplate();
  UIAvatarChangePopup::RegisterTemplate();
}

void ProfileScreens::Install() {
  HudLinks::avatarChangePopup = [] { UIAvatarChangePopup::Show(); };
  ScreenLinks::userInfoPopup = [](const std::string& userId) { UIUserInfoPopup::Show(userId); };
  // The battle screen's button calls this as it is: a picker that fails to open is logged here.
  BattleView::showEmoteSelect = [] {
    // Static, so the function object is built on the first press and reused afterwards.
    static const std::function<void()> open = [] { UIEmoteSelectPopup::Show(); };
    ScreenLinks::Run(open, "the emote picker");
  };
  ResultLinks::userReportPopup = [](const std::string& userId, const std::string& name, const std::string& battleId) {
    UIUserReportPopup::Show(userId, name, battleId);
  };
  AppScenes::AddPart(AppBootstrap::MainScene, "profile", &ProfileScreens::RegisterTemplates);
}
