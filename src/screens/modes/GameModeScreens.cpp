#include "screens/modes/GameModeScreens.h"

#include <exception>
#include <functional>
#include <string>

#include "app/startup/AppBootstrap.h"
#include "app/startup/AppScenes.h"
#include "app/ui/ScreenLinks.h"
#include "net/sdk/GoogleAdMob.h"
#include "platform/core/Log.h"
#include "platform/engine/GameObject.h"
#include "platform/sdk/RewardedAds.h"
#include "screens/modes/UICustomBattleInvitePopup.h"
#include "screens/modes/UICustomGameInviteAcceptPopup.h"
#include "screens/modes/UIGameModePopup.h"

namespace {

// The links run in button handlers, which must not throw.
void Guarded(std::string_view what, const std::function<void()>& open) {
  try {
    open();
  } catch (const std::exception& e) {
    eng::Log::Platform(eng::LogLevel::Error, std::string(what) + " could not open: " + e.what());
  }
}

void BuildMainScenePart() {
  GameModeScreens::RegisterTemplates();
  if (!SDK::GoogleAdMob::Instance()) eng::GameObject::Create("GoogleAdMob").AddComponent<SDK::GoogleAdMob>();
}

}  // namespace

void GameModeScreens::RegisterTemplates() {
  UIGameModePopup::RegisterTemplate();
  UICustomBattleInvitePopup::RegisterTemplate();
  UICustomGameInviteAcceptPopup::RegisterTemplate();
}

void GameModeScreens::Install() {
  ScreenLinks::gameModePopup = [] { Guarded("the game mode popup", [] { UIGameModePopup::Show(); }); };
  ScreenLinks::customGameInviteAcceptPopup = [](const std::string& battleId, const std::string& name) {
    Guarded("the invitation popup", [&] { UICustomGameInviteAcceptPopup::Show(battleId, name); });
  };
  AppScenes::AddPart(AppBootstrap::MainScene, std::string(ScenePart), &BuildMainScenePart);
}
