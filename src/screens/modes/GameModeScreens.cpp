/*
 * Wires the mode popups into the app in two stages. Install only stores the callbacks that open
 * popups and adds a part to the main scene. Creating the templates and the ad host is left to that
 * part's function, BuildMainScenePart.
 */
#include "screens/modes/GameModeScreens.h"

#include <string>

#include "app/startup/AppBootstrap.h"
#include "app/startup/AppScenes.h"
#include "app/ui/ScreenLinks.h"
#include "net/sdk/GoogleAdMob.h"
#include "platform/engine/GameObject.h"
#include "platform/sdk/RewardedAds.h"
#include "screens/modes/UICustomBattleInvitePopup.h"
#include "screens/modes/UICustomGameInviteAcceptPopup.h"
#include "screens/modes/UIGameModePopup.h"

namespace {

void BuildMainScenePart() {
  GameModeScreens::RegisterTemplates();
  // A host that already exists is kept, so running this part again adds no second one.
  if (!SDK::GoogleAdMob::Instance()) eng::GameObject::Create("GoogleAdMob").AddComponent<SDK::GoogleAdMob>();
}

}  // namespace

void GameModeScreens::RegisterTemplates() {
  UIGameModePopup::RegisterTemplate();
  UICustomBattleInvitePopup::RegisterTemplate();
  UICustomGameInviteAcceptPopup::RegisterTemplate();
}

void GameModeScreens::Install() {
  ScreenLinks::gameModePopup = [] { UIGameModePopup::Show(); };
  ScreenLinks::customGameInviteAcceptPopup = [](const std::string& battleId, const std::string& name) {
    UICustomGameInviteAcceptPopup::Show(battleId, name);
  };
  AppScenes::AddPart(AppBootstrap::MainScene, std::string(ScenePart), &BuildMainScenePart);
}
